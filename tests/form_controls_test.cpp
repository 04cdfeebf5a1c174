// SPDX-License-Identifier: MIT
// The main window's menu and slider panels on a real X display, with OpenAL playing into its null
// device: what each item and slider does to the flame, the crackle's gain and the window.
#include "FormSettingsProbe.h"
#include "GLDriverPin.h"
#include "SchemePalettes.h"
#include "WindowWait.h"
#include "Xdotool.h"

#include <BurnOutChoices.h>
#include <FAbout.h>
#include <WebAddresses.h>

#include <QActionGroup>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

// Drives the real settings window through its menu actions, its sliders and X key presses, and
// reads the outcome back from the flame, the sound's gain and the widgets. Qt Test calls init and
// cleanup around every test function and every data row, so each row starts with a newly made
// window that is shown, active and drawing. A slot ending in _data fills the rows for the slot it
// is named after. Many of those rows come from FireSettingRows, so a slider or colour added to
// that table is covered without a change here. The frame watch and the URL handler record into
// m_paints and m_opened, which init clears.
class FormControlsTest : public QObject {
    Q_OBJECT

public slots:
    // Stands in for the web browser.
    void openUrl(const QUrl& url) { m_opened << url.toString(); }

private slots:
    // Runs once, before init makes the first window, so the sound library finds the null driver in
    // the environment when it is first used. HOME points into a temporary directory, which keeps
    // the run out of the user's own files.
    void initTestCase() {
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("ALSOFT_DRIVERS", "null");
        // The slot is called by its name, so openUrl must stay a slot that takes one QUrl. Only
        // https is caught: an address with another scheme would still go to the desktop's browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    }

    void cleanupTestCase() {
        // The handler holds a pointer to this object, so it is taken back before the object goes.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        pinLoadedGLDrivers();
    }

    void init() {
        m_paints = 0;
        m_opened.clear();
        m_form = std::make_unique<TFormSettings>();
        // Copied between construction and show(), because showing applies the checked colour and
        // overwrites the palette. showingAppliesTheCheckedColour needs the earlier state.
        m_createdPalette = flame().FPalette;
        // Set before the window is shown, so that the first frame counts too; the wait for
        // m_paints below relies on it.
        FormSettingsProbe::watchFrames(*m_form, [this] { ++m_paints; });
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), kWindowWaitMs));
        // An inactive window is silent, so a test that reads the gain before the activation
        // arrives would see 0 instead of the slider's value.
        QTRY_VERIFY_WITH_TIMEOUT(m_form->isActiveWindow(), kWindowWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_paints >= 1, kWindowWaitMs);
    }

    // Called after a failed test as well, so no window is left over to compete with the next one
    // for the activation.
    void cleanup() { m_form.reset(); }

    void menuMatchesItsDesign() {
        struct Item {
            std::string_view name;
            const char* caption; // nullptr for a separator
        };
        struct Menu {
            const char* name;
            const char* caption;
            std::vector<Item> items;
        };
        // Where a menu holds the fire's settings: the table's items of that menu in the order of
        // their rows, each with its caption, the colours after a separator of their own.
        const Item settings{"", ""};
        // The expected menu bar, in order. An entry with an empty name is a placeholder that the
        // loop below replaces by the table's rows for that menu: Flame becomes its sliders and
        // colours, then MenuItem3, then MenuBurnOut.
        const std::vector<Menu> design = {
            {"MenuFiles", "Files", {{"MenuQuit", "Quit"}}},
            {"MenuView",
             "View",
             {{"MenuFullScreen", "Full Screen Esc"}, {"MenuKeepAwake", "Keep Screen Awake"}}},
            {"MenuFlame", "Flame", {settings, {"MenuItem3", nullptr}, {"MenuBurnOut", "Burn Out"}}},
            {"MenuSound", "Sound", {settings}},
            {"MenuHelp",
             "Help",
             {{"MenuWebSite", "Web Site..."},
              {"MenuContactUs", "Contact Us..."},
              {"MenuItem2", nullptr},
              {"MenuAbout", "About..."}}},
        };
        // Collects the rows of one menu in table order and puts the separator MenuItem1 once
        // before the first colour. Rows slider, slider, colour, colour give five items: the two
        // sliders, MenuItem1, the two colours. A slider's row names two things, the menu item in
        // Item and the slider itself in Control; the other kinds have their menu item's name in
        // Control. Captions are passed on as C strings, so the table's text must end in a null
        // character.
        const auto tableItems = [](std::string_view menu) {
            std::vector<Item> result;
            bool colours = false;
            for (const TSettingRow& row : FireSettingRows) {
                if (row.Menu != menu) {
                    continue;
                }
                if (row.Kind == TSettingKind::Colour && !colours) {
                    result.push_back({"MenuItem1", nullptr});
                    colours = true;
                }
                result.push_back({row.Kind == TSettingKind::Slider ? row.Item : row.Control,
                                  row.Caption.data()});
            }
            return result;
        };
        const QList<QAction*> bar = m_form->menuBar()->actions();
        // The sizes are compared before the loops index by position: QCOMPARE returns from the
        // test on a mismatch, so bar[m], and wanted[i] further down, stay within their lists.
        QCOMPARE(bar.size(), qsizetype(design.size()));
        for (size_t m = 0; m < design.size(); ++m) {
            QMenu* menu = bar[m]->menu();
            QVERIFY(menu != nullptr);
            QCOMPARE(menu->objectName(), QLatin1String(design[m].name));
            QCOMPARE(menu->title(), QLatin1String(design[m].caption));
            std::vector<Item> wanted;
            for (const Item& each : design[m].items) {
                const std::vector<Item> items =
                    each.name.empty() ? tableItems(design[m].name) : std::vector<Item>{each};
                wanted.insert(wanted.end(), items.begin(), items.end());
            }
            const QList<QAction*> items = menu->actions();
            QCOMPARE(items.size(), qsizetype(wanted.size()));
            for (qsizetype i = 0; i < items.size(); ++i) {
                const Item& want = wanted[static_cast<size_t>(i)];
                QCOMPARE(items[i]->objectName(),
                         QLatin1String(want.name.data(), qsizetype(want.name.size())));
                QCOMPARE(items[i]->isSeparator(), want.caption == nullptr);
                if (want.caption != nullptr) {
                    QCOMPARE(items[i]->text(), QLatin1String(want.caption));
                }
                // Quit alone carries a shortcut. The Esc in the caption of Full Screen is plain
                // text, and that action's own shortcut must be empty.
                const bool quit = items[i]->objectName() == QLatin1String("MenuQuit");
                QCOMPARE(items[i]->shortcut(),
                         quit ? QKeySequence(Qt::CTRL | Qt::Key_Q) : QKeySequence());
            }
        }

        QAction* mute = action("MenuMute");
        QVERIFY(mute->isCheckable());
        QVERIFY(!mute->isChecked());
        // Mute toggles by itself. In an exclusive group a second click could not uncheck it, and
        // the sound would stay off.
        QCOMPARE(mute->actionGroup(), nullptr);

        QAction* keepAwake = action("MenuKeepAwake");
        QVERIFY(keepAwake->isCheckable());
        QVERIFY(keepAwake->isChecked());

        // The timers, one checked at a time, Off at first, each choice an item in its order.
        const QList<QAction*> burnOut =
            FormSettingsProbe::control<QMenu>(*m_form, "MenuBurnOut")->actions();
        // Each action carries its minutes as data, and the action at index 0 is the one checked at
        // the start, so the order of BurnOutChoices matters as well as its contents.
        QCOMPARE(burnOut.size(), qsizetype(std::size(BurnOutChoices)));
        for (qsizetype i = 0; i < burnOut.size(); ++i) {
            const TBurnOutChoice& choice = BurnOutChoices[i];
            QCOMPARE(burnOut[i]->text(),
                     QLatin1String(choice.Caption.data(), qsizetype(choice.Caption.size())));
            QCOMPARE(burnOut[i]->data().toInt(), choice.Minutes);
            QVERIFY(burnOut[i]->isCheckable());
            QCOMPARE(burnOut[i]->isChecked(), i == 0);
            QVERIFY(burnOut[i]->actionGroup() != nullptr);
            QCOMPARE(burnOut[i]->actionGroup(), burnOut[0]->actionGroup());
        }
    }

    void colourItemsAreOneRadioGroup_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QColor>("swatch");
        QTest::addColumn<bool>("checked");
        // The tag is the colour's index as ColourRow counts it, not its scheme number, and a row
        // whose Default is not 0 is the one checked at the start.
        for (int32_t i = 0; i < ColourCount(); ++i) {
            const TSettingRow& row = ColourRow(i);
            QTest::newRow(row.Control.data()) << QString::fromLatin1(row.Control) << int(i)
                                              << QColor::fromRgb(row.Swatch) << (row.Default != 0);
        }
    }

    void colourItemsAreOneRadioGroup() {
        QFETCH(QString, name);
        QFETCH(int, tag);
        QFETCH(QColor, swatch);
        QFETCH(bool, checked);
        QAction* item = action(qPrintable(name));
        QVERIFY(item->isCheckable());
        QCOMPARE(item->isChecked(), checked);
        QCOMPARE(item->data().toInt(), tag);
        QActionGroup* group = item->actionGroup();
        QVERIFY(group != nullptr);
        // Every colour is compared with the group of MenuRed, which proves that they all share one
        // group and not merely that each has some group.
        QCOMPARE(group, action("MenuRed")->actionGroup());
        QCOMPARE(group->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
        // Two opposite corners and the middle must have the swatch's colour, so a border or a
        // partly filled icon fails. QColor::fromRgb ignores the alpha in the table, so the icon
        // has to be opaque.
        const QImage picture = item->icon().pixmap(16, 16).toImage();
        QCOMPARE(picture.size(), QSize(16, 16));
        for (const QPoint at : {QPoint(0, 0), QPoint(8, 8), QPoint(15, 15)}) {
            QCOMPARE(picture.pixelColor(at), swatch);
        }
    }

    void panelsMatchTheirDesign_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QList<int>>("design"); // min, max, position, tick, line, page
        for (const TSettingRow& row : FireSettingRows) {
            if (row.Kind == TSettingKind::Slider) {
                QTest::newRow(row.Control.data())
                    << QString::fromLatin1(row.Panel) << QString::fromLatin1(row.PanelCaption)
                    << QString::fromLatin1(row.Control)
                    << QList<int>{row.Min, row.Max, row.Default, row.Tick, row.Line, row.Page};
            }
        }
    }

    void panelsMatchTheirDesign() {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(QString, slider);
        QFETCH(QList<int>, design);
        auto* group = FormSettingsProbe::control<QGroupBox>(*m_form, qPrintable(box));
        QVERIFY(group != nullptr);
        QCOMPARE(group->title(), caption);
        QVERIFY(!group->isVisible());
        // Minimum and maximum are equal, so the layout can neither stretch nor squeeze a panel.
        // menuClickShowsAtMostOnePanel counts on the same 58 pixels when it works out how much
        // height the fire loses.
        QCOMPARE(group->maximumHeight(), 58);
        QCOMPARE(group->minimumHeight(), 58);
        auto* bar = FormSettingsProbe::control<QSlider>(*m_form, qPrintable(slider));
        QVERIFY(bar != nullptr);
        QVERIFY(group->isAncestorOf(bar));
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        const QList<int> actual{bar->minimum(),      bar->maximum(),    bar->value(),
                                bar->tickInterval(), bar->singleStep(), bar->pageStep()};
        QCOMPARE(actual, design);
        QVERIFY(bar->tickPosition() != QSlider::NoTicks);
    }

    // Every click first hides all panels; a slider's "..." item then shows its own.
    void menuClickShowsAtMostOnePanel_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("shown");
        for (const TSettingRow& row : FireSettingRows) {
            if (row.Kind == TSettingKind::Slider) {
                QTest::newRow(row.Item.data())
                    << QStringList{QString::fromLatin1(row.Item)} << QString::fromLatin1(row.Panel);
            }
        }
        // Sequences the table cannot supply: one panel replacing another, the same item clicked
        // twice, which must not toggle its panel shut, and items without a panel, which only close
        // the open one.
        QTest::newRow("decay, then width")
            << QStringList{"MenuDecay", "MenuWidth"} << "GroupBoxFlameWidth";
        QTest::newRow("width twice stays open")
            << QStringList{"MenuWidth", "MenuWidth"} << "GroupBoxFlameWidth";
        QTest::newRow("mute closes") << QStringList{"MenuWidth", "MenuMute"} << "";
        QTest::newRow("colour closes") << QStringList{"MenuVolume", "MenuOrange"} << "";
        QTest::newRow("web site closes") << QStringList{"MenuRate", "MenuWebSite"} << "";
        QTest::newRow("contact closes") << QStringList{"MenuDecay", "MenuContactUs"} << "";
    }

    void menuClickShowsAtMostOnePanel() {
        QFETCH(QStringList, clicks);
        QFETCH(QString, shown);
        auto* surface = FormSettingsProbe::control<QWidget>(*m_form, "OpenGLControlContainer");
        // Taken before any click, while no panel is shown, so it is the fire's full height.
        const int fullHeight = surface->height();
        for (const QString& click : clicks) {
            action(qPrintable(click))->trigger();
        }
        // Goes through all the panels, not just the expected one, so a panel left open by an
        // earlier click is caught.
        for (const TSettingRow& row : FireSettingRows) {
            if (row.Kind == TSettingKind::Slider) {
                const QString panel = QString::fromLatin1(row.Panel);
                QCOMPARE(
                    FormSettingsProbe::control<QGroupBox>(*m_form, row.Panel.data())->isVisible(),
                    shown == panel);
            }
        }
        // The layout moves the widgets only when its events are handled, so the height is waited
        // for. One open panel takes exactly 58 pixels, and a closed one gives them all back.
        QTRY_COMPARE_WITH_TIMEOUT(surface->height(), shown.isEmpty() ? fullHeight : fullHeight - 58,
                                  kWindowWaitMs);
        if (!shown.isEmpty()) {
            const QRect panel =
                FormSettingsProbe::control<QGroupBox>(*m_form, qPrintable(shown))->geometry();
            // QRect::bottom() is top + height - 1, hence the 1: a surface from y 20 with height
            // 400 has its bottom at 419, and the panel must begin at 420. Both geometries are
            // relative to their parents, so the comparison holds only while the two widgets share
            // one.
            QCOMPARE(panel.top(), surface->geometry().bottom() + 1);
            QCOMPARE(panel.width(), surface->width());
        }
    }

    void webItemsOpenTheMakersPages() {
        action("MenuWebSite")->trigger();
        action("MenuContactUs")->trigger();
        // The whole list is compared, so each click must open exactly one address, in this order.
        // Nothing is waited for, because Qt calls the handler within the trigger.
        QCOMPARE(m_opened, (QStringList{QString::fromUtf8(WebSiteAddress),
                                        QString::fromUtf8(ContactPageAddress)}));
    }

    void slidersReachTheFlame_data() {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("position");
        QTest::newRow("width 50") << "TrackBarFlameWidth" << 50;
        QTest::newRow("width 75") << "TrackBarFlameWidth" << 75;
        QTest::newRow("width 100") << "TrackBarFlameWidth" << 100;
        QTest::newRow("decay 1") << "TrackBarFlameDecay" << 1;
        QTest::newRow("decay 5") << "TrackBarFlameDecay" << 5;
        QTest::newRow("rate 1") << "TrackBarBurningRate" << 1;
        QTest::newRow("rate 10") << "TrackBarBurningRate" << 10;
    }

    void slidersReachTheFlame() {
        QFETCH(QString, slider);
        QFETCH(int, position);
        auto* bar = FormSettingsProbe::control<QSlider>(*m_form, qPrintable(slider));
        // Away and back, so that every position is a real change.
        bar->setValue(position == bar->maximum() ? bar->minimum() : bar->maximum());
        bar->setValue(position);
        TFlame2D expected;
        // A separate flame given the same rate supplies the expected step rate, so the formula is
        // not repeated here. Only the burning rate rows use it.
        expected.SetBurningRate(position);
        if (slider == QLatin1String("TrackBarFlameWidth")) {
            // Position 50 gives a width of 120, 75 gives 170 and 100 gives 220.
            QCOMPARE(flame().FlameWidth(), 2 * position + 20);
        } else if (slider == QLatin1String("TrackBarFlameDecay")) {
            QCOMPARE(flame().FDecay, position);
        } else {
            QCOMPARE(flame().StepRate(), expected.StepRate());
        }
    }

    // Each slider of the table, whatever it is for, changes what the fire draws or plays: a slider
    // whose effect reaches neither the flame nor the sound fails here by name.
    void everySliderChangesTheFire_data() {
        QTest::addColumn<QString>("slider");
        for (const TSettingRow& row : FireSettingRows) {
            if (row.Kind == TSettingKind::Slider) {
                QTest::newRow(row.Control.data()) << QString::fromLatin1(row.Control);
            }
        }
    }

    void everySliderChangesTheFire() {
        QFETCH(QString, slider);
        auto* bar = FormSettingsProbe::control<QSlider>(*m_form, qPrintable(slider));
        // Takes a snapshot of what the sliders may affect. The palette's bytes are copied into the
        // QByteArray, so the first snapshot keeps its values while the flame moves on. The gain
        // tells something only while the window is active, since in an inactive one it is 0 at
        // both ends of the volume slider.
        const auto fire = [this] {
            return std::make_tuple(
                flame().FlameWidth(), flame().FDecay, flame().StepRate(),
                QByteArray(reinterpret_cast<const char*>(flame().FPalette.data()),
                           sizeof(flame().FPalette)),
                FormSettingsProbe::gain(*m_form));
        };
        bar->setValue(bar->minimum());
        const auto low = fire();
        bar->setValue(bar->maximum());
        QVERIFY2(fire() != low, "the slider's ends leave the flame and the sound as they were");
    }

    // Before the window was shown the flame had its created colours; showing it applied red.
    void showingAppliesTheCheckedColour() {
        QVERIFY(samePalette(m_createdPalette, schemePalette(-1)));
        // Without this line the next one could pass although showing the window had changed
        // nothing.
        QVERIFY(!samePalette(m_createdPalette, schemePalette(3)));
        QVERIFY(samePalette(flame().FPalette, schemePalette(3)));
    }

    void colourItemsSelectSchemes_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("scheme");
        for (int32_t i = 0; i < ColourCount(); ++i) {
            QTest::newRow(ColourRow(i).Control.data())
                << QString::fromLatin1(ColourRow(i).Control) << ColourRow(i).Scheme;
        }
    }

    void colourItemsSelectSchemes() {
        QFETCH(QString, item);
        QFETCH(int, scheme);
        // Sets another palette behind the menu's back, so that a scheme unlike 0 can only come
        // from the click that follows.
        flame().SelectFlameColor(0);
        action(qPrintable(item))->trigger();
        QVERIFY(samePalette(flame().FPalette, schemePalette(scheme)));
        for (int32_t i = 0; i < ColourCount(); ++i) {
            const QString name = QString::fromLatin1(ColourRow(i).Control);
            QCOMPARE(action(qPrintable(name))->isChecked(), item == name);
        }
        // Choosing it again keeps it checked and applies the scheme once more.
        flame().SelectFlameColor(0);
        // Clicking the checked action of an exclusive group emits triggered but not toggled, so
        // the scheme has to be applied on triggered for this to pass.
        action(qPrintable(item))->trigger();
        QVERIFY(action(qPrintable(item))->isChecked());
        QVERIFY(samePalette(flame().FPalette, schemePalette(scheme)));
    }

    void muteAndVolumeSetTheGain_data() {
        QTest::addColumn<QStringList>("steps"); // "mute" clicks Mute, a number moves the slider
        QTest::addColumn<float>("gain");
        QTest::newRow("shown at 100") << QStringList{} << 1.0f;
        QTest::newRow("50") << QStringList{"50"} << 0.5f;
        QTest::newRow("1") << QStringList{"1"} << 0.01f;
        QTest::newRow("muted") << QStringList{"mute"} << 0.0f;
        QTest::newRow("moved while muted") << QStringList{"mute", "30"} << 0.0f;
        // Traced: the first mute sets 0, moving the slider to 30 leaves it at 0, and the second
        // mute reads the slider and sets 30 / 100 = 0.3.
        QTest::newRow("unmuted applies the slider") << QStringList{"mute", "30", "mute"} << 0.3f;
    }

    void muteAndVolumeSetTheGain() {
        QFETCH(QStringList, steps);
        QFETCH(float, gain);
        auto* volume = FormSettingsProbe::control<QSlider>(*m_form, "TrackBarSoundVolume");
        for (const QString& step : steps) {
            if (step == QLatin1String("mute")) {
                action("MenuMute")->trigger();
            } else {
                volume->setValue(step.toInt());
            }
        }
        QCOMPARE(FormSettingsProbe::gain(*m_form), gain);
    }

    // Another window of the program, then another program, takes the activation away.
    void inactiveWindowIsSilent_data() {
        QTest::addColumn<bool>("otherProgram");
        QTest::newRow("window of the program") << false;
        QTest::newRow("another program") << true;
    }

    void inactiveWindowIsSilent() {
        QFETCH(bool, otherProgram);
        FormSettingsProbe::control<QSlider>(*m_form, "TrackBarSoundVolume")->setValue(40);
        QCOMPARE(FormSettingsProbe::gain(*m_form), 0.4f);

        QWidget other;
        QProcess message;
        // The two rows lose the activation in different ways. With xmessage in front the whole
        // application becomes inactive; with a second window of this program the application stays
        // active and only the form loses its place.
        if (otherProgram) {
            message.start(QStringLiteral("xmessage"), {QStringLiteral("elsewhere")});
            QVERIFY(message.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(
                xdotool({"search", "--sync", "--limit", "1", "--name", "xmessage"}), kWindowWaitMs);
            QVERIFY(xdotool({"search", "--limit", "1", "--name", "xmessage", "windowactivate"}));
            QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::applicationState(), Qt::ApplicationInactive,
                                      kWindowWaitMs);
        } else {
            other.setWindowTitle(QStringLiteral("other"));
            other.resize(200, 100);
            other.show();
            other.activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), kWindowWaitMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isActiveWindow(), kWindowWaitMs);
        QCOMPARE(FormSettingsProbe::gain(*m_form), 0.0f);
        // Silence must not move the slider: its position is what the gain returns to when the
        // window is active again.
        QCOMPARE(FormSettingsProbe::control<QSlider>(*m_form, "TrackBarSoundVolume")->value(), 40);

        m_form->activateWindow();
        // A window manager may refuse an activation asked for by a program that is not in front,
        // so xdotool asks for it too.
        QVERIFY(xdotool({"windowactivate", QString::number(m_form->winId())}));
        QTRY_VERIFY_WITH_TIMEOUT(m_form->isActiveWindow(), kWindowWaitMs);
        QCOMPARE(FormSettingsProbe::gain(*m_form), 0.4f);

        // Coming back leaves a muted crackle silent.
        action("MenuMute")->trigger();
        // In both rows the second round uses the program's own window, which the xmessage row
        // shows here for the first time.
        other.show();
        other.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isActiveWindow(), kWindowWaitMs);
        m_form->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(m_form->isActiveWindow(), kWindowWaitMs);
        QCOMPARE(FormSettingsProbe::gain(*m_form), 0.0f);
        // Waiting for the end keeps the message window from lingering into the next test. In the
        // row that never started the process, both calls do nothing.
        message.kill();
        message.waitForFinished();
    }

    // The box is modal: the fire burns on behind it, silent, and Enter closes it.
    void aboutShowsTheGraphicsReport() {
        // The starting values are ones the checks below reject, such as a gain of -1, so results
        // that were never filled in cannot pass for real ones.
        struct Seen {
            bool visible = false;
            QString title;
            QString report;
            int paints = 0;
            float gain = -1.0f;
        } seen;
        bool closedByEnter = false;
        // Runs inside the box's modal loop, which the menu item enters.
        QTimer::singleShot(0, m_form.get(), [&] {
            if (!QTest::qWaitFor([this] { return aboutBox()->isActiveWindow(); }, kWindowWaitMs)) {
                // Closes the box so that the trigger returns; closedByEnter is still false and
                // fails the test.
                aboutBox()->reject();
                return;
            }
            // The fire burns on behind the box: frames come, however slowly a busy machine
            // draws them.
            const int before = m_paints;
            // The result is not needed here, as the number of frames goes into seen and is checked
            // after the box has closed.
            [[maybe_unused]] const bool burning =
                QTest::qWaitFor([&] { return m_paints - before >= 3; }, kWindowWaitMs);
            // Everything that depends on the open box is read before Enter is sent. The gain in
            // particular comes back once the form is active again.
            seen = {aboutBox()->isVisible(), aboutBox()->windowTitle(),
                    aboutBox()->LabelComments->text(), m_paints - before,
                    FormSettingsProbe::gain(*m_form)};
            closedByEnter =
                xdotool({"key", "Return"}) &&
                QTest::qWaitFor([this] { return !aboutBox()->isVisible(); }, kWindowWaitMs);
            // Ends the modal loop even if Enter did not, so a failure shows as a failed check and
            // not as a hang.
            aboutBox()->reject();
        });
        action("MenuAbout")->trigger();
        QVERIFY(closedByEnter);
        QVERIFY(seen.visible);
        QCOMPARE(seen.title, QStringLiteral("About Cindrova"));
        // The labels are read after the box has closed, so closing must only hide it and not
        // delete it.
        QCOMPARE(aboutBox()->ProductName->text(), QStringLiteral("Cindrova"));
        QCOMPARE(aboutBox()->LabelVersion->text(), QStringLiteral("1.0"));
        const QStringList lines = seen.report.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith(QStringLiteral("Vendor: ")), qPrintable(seen.report));
        QVERIFY2(lines[1].startsWith(QStringLiteral("Video: ")), qPrintable(seen.report));
        QVERIFY2(lines[2].startsWith(QStringLiteral("OpenGL: ")), qPrintable(seen.report));
        // Each answer came from a current context: none is empty.
        for (const QString& line : lines) {
            // Takes all that follows the first colon and space, so a value that holds another such
            // pair is kept whole, and a line with only its label gives an empty string.
            QVERIFY2(!line.section(QStringLiteral(": "), 1).isEmpty(), qPrintable(seen.report));
        }
        QVERIFY2(seen.paints >= 3, qPrintable(QString::number(seen.paints)));
        QCOMPARE(seen.gain, 0.0f);
        QTRY_VERIFY_WITH_TIMEOUT(m_form->isActiveWindow(), kWindowWaitMs);
        QCOMPARE(FormSettingsProbe::gain(*m_form), 1.0f);
    }

    // Ctrl+Q closes the window wherever the keyboard focus is, with or without the menu bar.
    void ctrlQQuits_data() {
        QTest::addColumn<bool>("sliderFocused");
        QTest::addColumn<bool>("menuBarShown");
        QTest::newRow("over the fire") << false << true;
        QTest::newRow("slider focused") << true << true;
        QTest::newRow("menu bar off the window") << false << false;
    }

    void ctrlQQuits() {
        QFETCH(bool, sliderFocused);
        QFETCH(bool, menuBarShown);
        if (sliderFocused) {
            // The slider sits in a hidden panel and can take the focus only once the menu item has
            // shown it.
            action("MenuWidth")->trigger();
            auto* slider = FormSettingsProbe::control<QSlider>(*m_form, "TrackBarFlameWidth");
            slider->setFocus();
            QTRY_VERIFY_WITH_TIMEOUT(slider->hasFocus(), kWindowWaitMs);
        }
        // Qt ignores a shortcut whose action belongs only to hidden widgets, so the row without
        // the menu bar passes only if Quit can also be reached some other way.
        m_form->menuBar()->setVisible(menuBarShown);
        const QString surface = QString::number(FormSettingsProbe::surface(*m_form)->winId());
        QVERIFY(xdotool({"mousemove", "--window", surface, "40", "40"}));
        // No window is named, so the key travels like a real one to whatever has the focus.
        QVERIFY(xdotool({"key", "ctrl+q"}));
        // Closing hides the window but the form object lives on until cleanup, so it can still be
        // asked.
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isVisible(), kWindowWaitMs);
    }

private:
    // The About box the window opened, found among the window's own.
    TAboutBox* aboutBox() const { return FormSettingsProbe::aboutBox(*m_form); }

    // Refers to the flame inside the current window, so the reference must not be kept beyond
    // cleanup.
    TFlame2D& flame() { return FormSettingsProbe::flame(*m_form); }
    // Looks up a menu action by its object name. A name that is not found aborts the whole run
    // with a message, so callers can use the result without a null check.
    QAction* action(const char* name) {
        QAction* item = FormSettingsProbe::control<QAction>(*m_form, name);
        if (item == nullptr) {
            qFatal("no menu item %s", name);
        }
        return item;
    }

    // Lives as long as the test object, so every window of the run sees the same HOME; the
    // directory is deleted with it.
    QTemporaryDir m_home;
    std::unique_ptr<TFormSettings> m_form;
    TPalette m_createdPalette{};
    int m_paints = 0;
    QStringList m_opened;
};

// Makes the QApplication and runs the class. The include after it is needed because a Q_OBJECT
// class defined in a .cpp file has its generated code compiled in from there.
QTEST_MAIN(FormControlsTest)
#include "form_controls_test.moc"
