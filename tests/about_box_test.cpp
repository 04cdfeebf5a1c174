// SPDX-License-Identifier: MIT
// The About box: its controls and their layout, its texts, the year, closing it and its web link.
#include "WindowWait.h"

#include <FAbout.h>
#include <WebAddresses.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `whileOpen` once the box's modal loop is running, then presses OK; answers whether that
// happened. A box still open long after the wait for its window has given up is closed by force,
// so a fault fails the test instead of hanging it; a busy machine may take seconds to show the
// first window.
bool showAndClose(TAboutBox& box, const QString& product, const QString& version,
                  const QString& comments, const std::function<void()>& whileOpen) {
    // Stays false if the window never gets exposed: a failing QVERIFY inside the callback returns
    // from the callback only, not from this function.
    bool ran = false;
    // Queued before Show because Show does not return until the box closes; the callback then runs
    // inside the box's own event loop.
    QTimer::singleShot(0, &box, [&box, &ran, whileOpen] {
        QVERIFY(QTest::qWaitForWindowExposed(&box, kWindowWaitMs));
        // Taken before whileOpen, so a failed check in there is recorded by Qt Test without
        // changing this answer, and the click below still closes the box.
        ran = box.isVisible() && box.isModal();
        whileOpen();
        box.ButtonOk->click();
    });
    // Ten seconds beyond the wait for the window. With the box as its context, the timer is
    // dropped when the box is destroyed.
    QTimer::singleShot(kWindowWaitMs + 10000, &box, [&box] { box.reject(); });
    box.Show(product, version, comments);
    return ran && !box.isVisible();
}

// The widget's rectangle in the ancestor's coordinates. mapTo requires that the ancestor really is
// a parent of the widget, directly or further up.
QRect geometryIn(const QWidget* widget, const QWidget* ancestor) {
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

} // namespace

// Receives the addresses that the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // The desktop services call this slot by its name, given as a string to setUrlHandler, so the
    // name and the single QUrl parameter have to stay as they are.
    void open(const QUrl& url) { opened.append(url); }
};

// The slots ending in _data supply the rows for the slots they are named after. Each test, and
// each row, builds a box of its own, so no text or year source carries over.
class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void controlGeometry_data();
    void controlGeometry();
    void fixedFrameWithoutButtons();
    void controlSettings();
    void showFillsTheTexts_data();
    void showFillsTheTexts();
    void copyrightFollowsTheYear();
    void longCommentsWrapInPlace();
    void enterClosesThroughOk();
    void centredOnTheMainWindow();
    void webSiteLabelOpensTheSite();
};

void AboutBoxTest::controlGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("within");
    QTest::addColumn<QRect>("geometry");
    // Labels that size themselves to their text keep only their place.
    QTest::addColumn<bool>("sizedToText");

    // An empty name in the second column stands for the box itself; controlGeometry looks up any
    // other name as a child widget.
    const QString box;
    QTest::newRow("ProductName") << "ProductName" << box << QRect(16, 8, 376, 25) << false;
    QTest::newRow("Panel1") << "Panel1" << box << QRect(16, 32, 154, 129) << false;
    // Measured inside Panel1: the panel's 154 by 129 less a one-pixel border on each side leaves
    // 152 by 127 at (1, 1).
    QTest::newRow("ImageBackground") << "ImageBackground"
                                     << "Panel1" << QRect(1, 1, 152, 127) << false;
    QTest::newRow("LabelVersion") << "LabelVersion" << box << QRect(180, 32, 105, 17) << true;
    QTest::newRow("Copyright") << "Copyright" << box << QRect(180, 56, 214, 37) << false;
    QTest::newRow("Label1") << "Label1" << box << QRect(180, 96, 159, 16) << true;
    QTest::newRow("LabelComments") << "LabelComments" << box << QRect(16, 168, 376, 49) << false;
    QTest::newRow("Bevel1") << "Bevel1" << box << QRect(16, 232, 374, 104) << false;
    QTest::newRow("ButtonOk") << "ButtonOk" << box << QRect(292, 344, 100, 25) << false;
}

void AboutBoxTest::controlGeometry() {
    QFETCH(QString, name);
    QFETCH(QString, within);
    QFETCH(QRect, geometry);
    QFETCH(bool, sizedToText);

    TAboutBox box;
    const auto* control = box.findChild<QWidget*>(name);
    QVERIFY(control);
    const QWidget* ancestor = within.isEmpty() ? &box : box.findChild<QWidget*>(within);
    QVERIFY(ancestor);

    // Filled in while the box is open, when the layout is the one a user sees, and compared after
    // it has closed.
    QRect shown;
    QVERIFY(showAndClose(box, QStringLiteral("Cindrova"), QStringLiteral("1.0"),
                         QStringLiteral("Vendor: V\r\nVideo: R\r\nOpenGL: 1.2"),
                         [&] { shown = geometryIn(control, ancestor); }));
    if (sizedToText) {
        // The width of such a label depends on the font in use, so the table's size is not
        // compared; the label must instead have exactly the size its text asks for.
        QCOMPARE(shown.topLeft(), geometry.topLeft());
        QCOMPARE(shown.size(), control->sizeHint());
        // Keeps the text clear of the right margin: in a box 414 wide the last pixel column of the
        // label must lie left of 398.
        QVERIFY(shown.right() < box.width() - 16);
    } else {
        QCOMPARE(shown, geometry);
    }
}

void AboutBoxTest::fixedFrameWithoutButtons() {
    TAboutBox box;
    QCOMPARE(box.size(), QSize(414, 383));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(box.minimumSize(), QSize(414, 383));
    QCOMPARE(box.maximumSize(), QSize(414, 383));

    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags.testFlag(Qt::Dialog));
    // This hint turns off the default title bar buttons, so only the hints given explicitly count:
    // the title is there, and the four below must not be.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));

    // The notice sits inside its sunken frame.
    QVERIFY(box.Bevel1->rect().contains(geometryIn(box.Label3, box.Bevel1)));
    QVERIFY(!box.Label3->text().isEmpty());
    // The whole notice fits its frame, and it names the licence of the LICENSE file.
    QVERIFY(box.Label3->heightForWidth(box.Label3->width()) <= box.Label3->height());
    QVERIFY(box.Label3->text().contains(QLatin1String("MIT licence")));
}

void AboutBoxTest::controlSettings() {
    TAboutBox box;
    QVERIFY(box.font().bold());

    QCOMPARE(box.ProductName->font().pixelSize(), 21);
    QVERIFY(box.ProductName->font().bold());
    QVERIFY(box.ProductName->alignment().testFlag(Qt::AlignHCenter));
    QVERIFY(box.ProductName->wordWrap());
    QVERIFY(box.Copyright->wordWrap());
    QVERIFY(box.LabelComments->wordWrap());

    QCOMPARE(box.Label1->font().pixelSize(), 13);
    QVERIFY(box.Label1->font().bold());
    QVERIFY(box.Label1->font().underline());
    QCOMPARE(box.Label1->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(box.Label1->cursor().shape(), Qt::PointingHandCursor);
    // Checked before the comparison with the address, as every string contains the empty one. The
    // address needs only to contain the label's text, so a label that leaves out the scheme
    // passes.
    QVERIFY(!box.Label1->text().isEmpty());
    QVERIFY(QString::fromUtf8(WebSiteAddress).contains(box.Label1->text()));

    QVERIFY(box.ImageBackground->hasScaledContents());
    // The picture keeps its painted size of 133 by 106; the label stretches it to its own 152 by
    // 127, hence the check for scaled contents.
    QCOMPARE(box.ImageBackground->pixmap().size(), QSize(133, 106));
    QCOMPARE(box.Panel1->frameShadow(), QFrame::Raised);
    QCOMPARE(box.Panel1->lineWidth(), 1);
    QCOMPARE(box.Bevel1->frameShadow(), QFrame::Sunken);

    QCOMPARE(box.ButtonOk->text(), QStringLiteral("OK"));
    QVERIFY(box.ButtonOk->isDefault());
    QCOMPARE(box.ButtonOk->cursor().shape(), Qt::PointingHandCursor);
}

void AboutBoxTest::showFillsTheTexts_data() {
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("comments");

    QTest::newRow("program") << "Cindrova"
                             << "1.0"
                             << "Vendor: Mesa/X.org\r\nVideo: llvmpipe\r\nOpenGL: 4.5";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // A QLabel left to detect the format itself would render these tags. The row shows that the
    // texts come out literally, tags included.
    QTest::newRow("markup stays text") << "<b>Fire</b>"
                                       << "2.0 <i>beta</i>"
                                       << "Vendor: <a href=x>x</a>";
}

void AboutBoxTest::showFillsTheTexts() {
    QFETCH(QString, product);
    QFETCH(QString, version);
    QFETCH(QString, comments);

    TAboutBox box;
    box.SetYearSource([] { return 2031; });
    const bool shown = showAndClose(box, product, version, comments, [&] {
        QCOMPARE(box.windowTitle(), QStringLiteral("About ") + product);
        QCOMPARE(box.ProductName->text(), product);
        QCOMPARE(box.LabelVersion->text(), version);
        QCOMPARE(box.Copyright->text(),
                 QStringLiteral("Copyright \u00a9 2026-2031 The Cindrova developers"));
        QCOMPARE(box.LabelComments->text(), comments);
        // Checked on the format as well as on the text, since text() returns the same string
        // whether or not the label renders it as markup.
        for (const QLabel* label : {box.ProductName, box.LabelVersion, box.LabelComments}) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        // The version label has to be resized to the new text whenever the box is shown, and not
        // keep the size of an earlier one.
        QCOMPARE(box.LabelVersion->size(), box.LabelVersion->sizeHint());
        QCOMPARE(box.focusWidget(), box.ButtonOk);
    });
    // The comparisons above run only if the box was opened, so without this check a box that never
    // appeared would pass.
    QVERIFY(shown);
}

void AboutBoxTest::copyrightFollowsTheYear() {
    TAboutBox box;
    int year = 2026;
    // The year is captured by reference, so the assignment further down changes what the same
    // source answers on the second showing.
    box.SetYearSource([&year] { return year; });

    QString shown;
    const auto readCopyright = [&] { shown = box.Copyright->text(); };
    QVERIFY(showAndClose(box, QStringLiteral("Cindrova"), QStringLiteral("1.0"),
                         QStringLiteral("first"), readCopyright));
    // In the first year the line has a single year, not a range such as 2026-2026.
    QCOMPARE(shown, QStringLiteral("Copyright \u00a9 2026 The Cindrova developers"));

    // New Year passes while the box is hidden.
    year = 2027;
    QString comments;
    QVERIFY(showAndClose(box, QStringLiteral("Cindrova"), QStringLiteral("1.0"),
                         QStringLiteral("second"), [&] {
                             readCopyright();
                             comments = box.LabelComments->text();
                         }));
    QCOMPARE(shown, QStringLiteral("Copyright \u00a9 2026-2027 The Cindrova developers"));
    // The second showing must replace the comments too, not only the year.
    QCOMPARE(comments, QStringLiteral("second"));
}

void AboutBoxTest::longCommentsWrapInPlace() {
    const QString longDriver = QStringLiteral(
        "Vendor: A graphics vendor with a very long name, Incorporated\r\nVideo: Some "
        "accelerated renderer with many words in its name (LLVM 15.0.6, 256 bits, extra "
        "details)\r\nOpenGL: 4.5 (Compatibility Profile) Mesa 22.3.6 with a long build tag");

    TAboutBox box;
    QVERIFY(showAndClose(box, QStringLiteral("Cindrova"), QStringLiteral("1.0"), longDriver, [&] {
        // The same rectangle as in controlGeometry_data: a long text must not move or enlarge the
        // label.
        QCOMPARE(box.LabelComments->geometry(), QRect(16, 168, 376, 49));
        QCOMPARE(box.LabelComments->text(), longDriver);
        const int oneLine = box.LabelComments->fontMetrics().lineSpacing();
        // Wrapped at the label's width the text needs more than its three lines: it is cut
        // off at the bottom rather than widening or growing the label.
        QVERIFY(box.LabelComments->heightForWidth(376) > 3 * oneLine);
        // With the text aligned to the top, it is the end that gets cut off and the vendor line
        // stays readable.
        QVERIFY(box.LabelComments->alignment().testFlag(Qt::AlignTop));
    }));
}

// Does not use showAndClose, which clicks the button itself and would hide whether the key works.
void AboutBoxTest::enterClosesThroughOk() {
    TAboutBox box;
    QSignalSpy clicked(box.ButtonOk, &QPushButton::clicked);
    bool pressed = false;
    QTimer::singleShot(0, &box, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&box, kWindowWaitMs));
        // The key goes to whichever widget has the focus, as a real key press would, not straight
        // to the button.
        QWidget* focus = box.focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Return);
        pressed = true;
    });
    QTimer::singleShot(kWindowWaitMs + 10000, &box, [&box] { box.reject(); });
    box.Show(QStringLiteral("Cindrova"), QStringLiteral("1.0"), QString());

    QVERIFY(pressed);
    // One click together with the Accepted result shows that the key closed the box through the
    // button; the fallback timer would end with Rejected and no click.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QVERIFY(!box.isVisible());
}

void AboutBoxTest::centredOnTheMainWindow() {
    QWidget mainWindow;
    mainWindow.resize(800, 600);
    TAboutBox box(&mainWindow);

    // Two places, so that a box which opens at a fixed spot on the screen cannot pass both times.
    for (const QPoint where : {QPoint(40, 30), QPoint(420, 160)}) {
        mainWindow.move(where);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow, kWindowWaitMs));
        // A window manager may carry out the move later, so the position is polled until it
        // arrives.
        QTRY_COMPARE(mainWindow.pos(), where);

        // Far beyond the 30 pixels allowed, so an offset that was never measured fails the check.
        QPoint offset(1000, 1000);
        QVERIFY(
            showAndClose(box, QStringLiteral("Cindrova"), QStringLiteral("1.0"), QString(), [&] {
                // Both are windows of their own, so their centres can only be compared in screen
                // coordinates.
                const QPoint boxCentre = box.mapToGlobal(box.rect().center());
                const QPoint mainCentre = mainWindow.mapToGlobal(mainWindow.rect().center());
                offset = boxCentre - mainCentre;
            }));
        // Qt places the box from an estimate of the window frame: allow a title bar.
        QVERIFY2(
            offset.manhattanLength() <= 30,
            qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
    }
}

void AboutBoxTest::webSiteLabelOpensTheSite() {
    UrlCatcher catcher;
    const QString scheme = QUrl(QString::fromUtf8(WebSiteAddress)).scheme();
    QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    // Declared after the catcher and so destroyed before it: the handler is removed, also when a
    // check fails, while the object it points to still exists.
    const auto unset = qScopeGuard([&scheme] { QDesktopServices::unsetUrlHandler(scheme); });

    TAboutBox box;
    QVERIFY(showAndClose(box, QStringLiteral("Cindrova"), QStringLiteral("1.0"), QString(), [&] {
        // A press that ends outside the label is no click.
        QTest::mousePress(box.Label1, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(box.Label1, Qt::LeftButton, {}, QPoint(5, 40));
        // The label is about 16 pixels high, so the release at y = 40 fell below it.
        QCOMPARE(catcher.opened.size(), 0);
        QTest::mouseClick(box.Label1, Qt::LeftButton, {}, QPoint(5, 5));
    }));

    // Comparing the whole list also proves that the click opened the address once and not twice.
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QString::fromUtf8(WebSiteAddress))});
}

// The box is made of widgets, which need the full QApplication that this macro creates.
QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
