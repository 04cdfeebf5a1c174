// SPDX-License-Identifier: MIT
// The About box: its layout, its texts and the web site link.
#include "FAbout.h"

#include "WebAddresses.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

TAboutBox* AboutBox = nullptr;

namespace {

constexpr int kFirstYear = 2026;

// "2026" in the first year (or on a clock set before it), "2026-2031" later on.
QString copyrightYears(int Year) {
    // A clock at 2024 gives "2026", not a backward "2026-2024"; 2028 gives "2026-2028".
    return Year <= kFirstYear ? QString::number(kFirstYear)
                              : QStringLiteral("%1-%2").arg(kFirstYear).arg(Year);
}

int localYear() {
    return QDate::currentDate().year();
}

// The site's address as a reader would type it: no scheme, no trailing slash.
QString shownAddress(const QUrl& url) {
    // A path of "/" becomes empty and leaves the bare host, while "/fire/" becomes "/fire". A
    // port, query or fragment is not shown.
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return url.host() + path;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    // Without this, a text that looks like HTML would be rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FYearSource(localYear) {
    // The controls sit at fixed pixel positions with no layout to move them, so the dialog must
    // not change size.
    setFixedSize(414, 383);
    setSizeGripEnabled(false);
    // Child controls inherit this font; ProductName and Label1 replace it with their own and so
    // set bold again.
    QFont bold = QApplication::font();
    bold.setBold(true);
    setFont(bold);

    ProductName = makeLabel(this, "ProductName", QRect(16, 8, 376, 25));
    ProductName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ProductName->setWordWrap(true);
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(21);
    title.setBold(true);
    ProductName->setFont(title);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(16, 32, 154, 129);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    ImageBackground = new QLabel(Panel1);
    ImageBackground->setObjectName(QStringLiteral("ImageBackground"));
    // The contents rectangle leaves out the frame, so it is read after the frame style and line
    // width are set: 154 x 129 with a line of 1 gives 152 x 127.
    ImageBackground->setGeometry(Panel1->contentsRect());
    ImageBackground->setScaledContents(true);
    ImageBackground->setPixmap(QPixmap(QString::fromLatin1(AboutPictureResource)));

    LabelVersion = makeLabel(this, "LabelVersion", QRect(180, 32, 105, 17));

    Copyright = makeLabel(this, "Copyright", QRect(180, 56, 214, 37));
    Copyright->setWordWrap(true);

    Label1 = makeLabel(this, "Label1", QRect(180, 96, 159, 16));
    QFont link(QStringLiteral("Arial"));
    link.setPixelSize(13);
    link.setBold(true);
    link.setUnderline(true);
    Label1->setFont(link);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setText(shownAddress(QUrl(QString::fromUtf8(WebSiteAddress))));
    // Sized to its text, so that the underline below the baseline is never cut off and only the
    // address itself reacts to the mouse.
    Label1->adjustSize();
    // A plain-text QLabel has no click signal, so the dialog watches the label's events itself.
    Label1->installEventFilter(this);

    LabelComments = makeLabel(this, "LabelComments", QRect(16, 168, 376, 49));
    LabelComments->setWordWrap(true);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(16, 232, 374, 104);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setLineWidth(1);
    // Positions are relative to Bevel1: its 374 x 104 shrinks to 354 x 88, starting at (10, 8).
    Label3 = makeLabel(Bevel1, "Label3", Bevel1->rect().adjusted(10, 8, -10, -8));
    Label3->setWordWrap(true);
    // The licence is the MIT licence of the LICENSE file, as the metainfo declares it.
    Label3->setText(
        tr("Free software under the MIT licence: anyone may use, copy, change and pass it on, "
           "keeping its copyright and licence notice. It is provided as is, without warranty of "
           "any kind; the makers accept no liability for any damage arising from its use."));

    ButtonOk = new QPushButton(tr("OK"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setGeometry(292, 344, 100, 25);
    ButtonOk->setDefault(true);
    ButtonOk->setCursor(Qt::PointingHandCursor);
    connect(ButtonOk, &QPushButton::clicked, this, &TAboutBox::ButtonOkClick);
    setTabOrder(ButtonOk, Panel1);
}

// Takes effect at the next Show. The source must hold a callable, because Show calls it without a
// check.
void TAboutBox::SetYearSource(TYearSource source) {
    FYearSource = std::move(source);
}

void TAboutBox::Show(const QString& Product, const QString& Version, const QString& Comments) {
    setWindowTitle(tr("About %1").arg(Product));
    ProductName->setText(Product);
    LabelVersion->setText(Version);
    LabelVersion->adjustSize();
    // The holders' name and the legal word stay as they are in every language.
    Copyright->setText(QStringLiteral("Copyright \u00a9 %1 The Cindrova developers")
                           .arg(copyrightYears(FYearSource())));
    LabelComments->setText(Comments);
    // The same dialog is shown again and again, so the focus is put back on OK instead of staying
    // where the last showing left it.
    ButtonOk->setFocus();
    exec();
}

void TAboutBox::Label1Click() {
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(WebSiteAddress)));
}

void TAboutBox::ButtonOkClick() {
    accept();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    // The label keeps receiving the mouse after a press, even outside its area. Checking the
    // position on release lets the user cancel a click by dragging off the link.
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            Label1->rect().contains(mouse->position().toPoint())) {
            Label1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
