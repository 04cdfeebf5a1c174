// SPDX-License-Identifier: MIT
// The main menu: one click handler serves every item; the colour items and the Mute mark hand
// their state to the fire, and the show handler applies the colour and the volume.
#include "FSettings.h"
#include "Fire.h"
#include "FireKeys.h"
#include "FullScreen.h"
#include "Latin1.h"
#include "Translations.h"
#include "Version.h"

#include <BurnOutChoices.h>
#include <FAbout.h>
#include <WebAddresses.h>

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QShowEvent>
#include <QUrl>

#include <string>

namespace {

// A colour item's picture: a 16 x 16 swatch of one solid colour.
QIcon Swatch(QColor Color) {
    QImage picture(16, 16, QImage::Format_RGB888);
    picture.fill(Color);
    return QIcon(QPixmap::fromImage(picture));
}

} // namespace

// Menus and items belong to the window, not to the menu bar, so they outlive a menu bar that is
// taken off the window.
void TFormSettings::BuildMainMenu() {
    const auto item = [this](QMenu* Menu, std::string_view Name, const QString& Caption) {
        auto* action = new QAction(Caption, this);
        Menu->addAction(action);
        action->setObjectName(Latin1(Name));
        connect(action, &QAction::triggered, this, [this, action] { MenuClick(action); });
        return action;
    };
    const auto menu = [this](const char* Name, const QString& Caption) {
        auto* result = new QMenu(Caption, this);
        MainMenu->addMenu(result);
        result->setObjectName(QLatin1String(Name));
        return result;
    };
    const auto separator = [](QMenu* Menu, const char* Name) {
        QAction* action = Menu->addSeparator();
        action->setObjectName(QLatin1String(Name));
        return action;
    };
    // A colour item's data is its number among the colour rows.
    const auto colour = [&, this](QMenu* Menu, const TSettingRow& Row, int32_t Tag) {
        QAction* action = item(Menu, Row.Control, SettingText(Row.Caption));
        action->setCheckable(true);
        action->setData(Tag);
        action->setIcon(Swatch(QColor::fromRgb(Row.Swatch)));
        MenuColors->addAction(action);
        FControls.Add(Row, action);
        // Unchecking the chosen item leaves no colour chosen; checking another one unchecks it
        // first.
        connect(action, &QAction::toggled, this, [this, Tag](bool Checked) {
            ApplySetting([Tag, Checked](TFireSettings& Settings) {
                if (Checked) {
                    Settings.Color = Tag;
                } else if (Settings.Color == Tag) {
                    Settings.Color = -1;
                }
            });
        });
    };
    // The fire's settings of a menu, in the order of their rows: a slider's item opens its panel,
    // and the colours follow a separator.
    const auto settings = [&, this](QMenu* Menu) {
        int32_t colours = 0;
        for (const TSettingRow& row : FireSettingRows) {
            const bool here = Latin1(row.Menu) == Menu->objectName();
            if (row.Kind == TSettingKind::Colour) {
                if (here && colours == 0) {
                    MenuItem1 = separator(Menu, "MenuItem1");
                }
                if (here) {
                    colour(Menu, row, colours);
                }
                ++colours;
            } else if (here) {
                const bool slider = row.Kind == TSettingKind::Slider;
                QAction* action =
                    item(Menu, slider ? row.Item : row.Control, SettingText(row.Caption));
                FControls.Add(row, action);
                if (!slider) {
                    action->setCheckable(true);
                    connect(action, &QAction::toggled, this, [this, &row](bool Checked) {
                        ApplySetting([&row, Checked](TFireSettings& Settings) {
                            Settings.*row.Flag = Checked;
                        });
                    });
                }
            }
        }
    };

    MenuFiles = menu("MenuFiles", tr("Files"));
    MenuQuit = item(MenuFiles, "MenuQuit", tr("Quit"));
    MenuQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The window holds the item too, so that Ctrl+Q still quits while the menu bar is off the
    // window in full screen.
    addAction(MenuQuit);

    MenuView = menu("MenuView", tr("View"));
    MenuFullScreen = item(MenuView, "MenuFullScreen", tr("Full Screen Esc"));
    MenuKeepAwake = item(MenuView, "MenuKeepAwake", tr("Keep Screen Awake"));
    MenuKeepAwake->setCheckable(true);
    MenuKeepAwake->setChecked(FOptions.KeepAwake);

    MenuFlame = menu("MenuFlame", tr("Flame"));
    MenuColors = new QActionGroup(this);
    settings(MenuFlame);
    MenuItem3 = separator(MenuFlame, "MenuItem3");
    MenuBurnOut = new QMenu(tr("Burn Out"), this);
    MenuBurnOut->setObjectName(QLatin1String("MenuBurnOut"));
    MenuFlame->addMenu(MenuBurnOut)->setObjectName(QLatin1String("MenuBurnOut"));
    MenuBurnOutTimes = new QActionGroup(this);
    // An item's data is its timer's length in minutes, 0 for none; its object name
    // "MenuBurnOutOff" or "MenuBurnOut<minutes>".
    for (const TBurnOutChoice& choice : BurnOutChoices) {
        const std::string name = choice.Minutes == 0
                                     ? std::string("MenuBurnOutOff")
                                     : "MenuBurnOut" + std::to_string(choice.Minutes);
        // The caption is a literal, so its view ends in the null tr() needs.
        QAction* action = item(MenuBurnOut, name, tr(choice.Caption.data()));
        action->setCheckable(true);
        action->setData(choice.Minutes);
        MenuBurnOutTimes->addAction(action);
        action->setChecked(choice.Minutes == 0);
    }
    MenuSound = menu("MenuSound", tr("Sound"));
    settings(MenuSound);
    MenuMute = FControls.Item(FireSettingRows[MuteRow]);
    for (QAction* action : MenuColors->actions()) {
        action->setChecked(action->data().toInt() == FFire->Settings().Color);
    }

    MenuHelp = menu("MenuHelp", tr("Help"));
    MenuWebSite = item(MenuHelp, "MenuWebSite", tr("Web Site..."));
    MenuContactUs = item(MenuHelp, "MenuContactUs", tr("Contact Us..."));
    MenuItem2 = separator(MenuHelp, "MenuItem2");
    MenuAbout = item(MenuHelp, "MenuAbout", tr("About..."));
}

// A checkable item has already flipped its mark when this runs, and its toggle has handed it to
// the fire; a colour item that was checked stays checked and is applied again. Mute and the
// burn-out timers say over the fire what they set.
void TFormSettings::MenuClick(QObject* Sender) {
    HideTrackBars();
    auto* item = qobject_cast<QAction*>(Sender);
    if (Sender == MenuFullScreen) {
        SetFullScreen(!FFullScreenMode->On());
    } else if (Sender == MenuQuit) {
        close();
    } else if (QGroupBox* panel = TrackBarPanel(Sender)) {
        panel->show();
    } else if (Sender == MenuKeepAwake) {
        UpdateKeepAwake();
    } else if (Sender == MenuMute) {
        ShowOnScreen(TFireKeys::MuteText(MenuMute->isChecked()));
    } else if (item != nullptr && item->actionGroup() == MenuBurnOutTimes) {
        const int32_t minutes = item->data().toInt();
        StartBurnOut(minutes);
        ShowOnScreen(minutes == 0 ? tr("Burn out off") : tr("Burns out in %1").arg(item->text()));
    } else if (item != nullptr && item->actionGroup() == MenuColors) {
        FFire->ApplyAgain(ColourRow(item->data().toInt()));
    } else if (Sender == MenuWebSite) {
        QDesktopServices::openUrl(QUrl(QString::fromUtf8(WebSiteAddress)));
    } else if (Sender == MenuContactUs) {
        QDesktopServices::openUrl(QUrl(QString::fromUtf8(ContactPageAddress)));
    } else if (Sender == MenuAbout) {
        // Built when first asked for, so its picture and the image plugins load only then.
        // It goes with the window, and the program's pointer to it with it.
        if (AboutBox == nullptr) {
            AboutBox = new TAboutBox(this);
            connect(AboutBox, &QObject::destroyed, [] { AboutBox = nullptr; });
        }
        AboutBox->Show(QString::fromLatin1(AppName), QString::fromLatin1(AppVersion), GetGLInfo());
    }
}

// The checked colour and the volume are applied; with no colour checked the flame keeps the
// colours it was created with.
void TFormSettings::FormShow(QObject*) {
    FFire->Show();
}

// Shows the system sends on its own, as when the window comes back from the task bar, are no
// showing of the window.
void TFormSettings::showEvent(QShowEvent* Event) {
    if (!Event->spontaneous()) {
        FormShow(this);
        FFullScreenMode->TakeKeyboardWithoutWindowManager();
    }
    QMainWindow::showEvent(Event);
}
