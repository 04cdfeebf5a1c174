// The main menu: one click handler serves every item; the colour items and the show handler keep
// the flame's colours in line with the check marks.
#include "FSettings.h"
#include "Version.h"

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
    const auto item = [this](QMenu* Menu, const char* Name, const QString& Caption) {
        auto* action = new QAction(Caption, this);
        Menu->addAction(action);
        action->setObjectName(QLatin1String(Name));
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
    const auto colour = [&, this](const char* Name, const QString& Caption, int32_t Tag,
                                  QColor Color) {
        QAction* action = item(MenuFlame, Name, Caption);
        action->setCheckable(true);
        action->setData(Tag);
        action->setIcon(Swatch(Color));
        MenuColors->addAction(action);
        return action;
    };

    MenuFiles = menu("MenuFiles", QStringLiteral("Files"));
    MenuQuit = item(MenuFiles, "MenuQuit", QStringLiteral("Quit"));
    MenuQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The window holds the item too, so that Ctrl+Q still quits while the menu bar is off the
    // window in full screen.
    addAction(MenuQuit);

    MenuView = menu("MenuView", QStringLiteral("View"));
    MenuFullScreen = item(MenuView, "MenuFullScreen", QStringLiteral("Full Screen Esc"));

    MenuFlame = menu("MenuFlame", QStringLiteral("Flame"));
    MenuWidth = item(MenuFlame, "MenuWidth", QStringLiteral("Width..."));
    MenuDecay = item(MenuFlame, "MenuDecay", QStringLiteral("Decay..."));
    MenuRate = item(MenuFlame, "MenuRate", QStringLiteral("Rate..."));
    MenuItem1 = separator(MenuFlame, "MenuItem1");
    MenuColors = new QActionGroup(this);
    MenuRed = colour("MenuRed", QStringLiteral("Red"), 0, QColor(255, 0, 0));
    MenuOrange = colour("MenuOrange", QStringLiteral("Orange"), 1, QColor(255, 127, 0));
    MenuYellow = colour("MenuYellow", QStringLiteral("Yellow"), 2, QColor(255, 255, 0));
    MenuRed->setChecked(true);

    MenuSound = menu("MenuSound", QStringLiteral("Sound"));
    MenuMute = item(MenuSound, "MenuMute", QStringLiteral("Mute"));
    MenuMute->setCheckable(true);
    MenuVolume = item(MenuSound, "MenuVolume", QStringLiteral("Volume..."));

    MenuHelp = menu("MenuHelp", QStringLiteral("Help"));
    MenuWebSite = item(MenuHelp, "MenuWebSite", QStringLiteral("Web Site..."));
    MenuContactUs = item(MenuHelp, "MenuContactUs", QStringLiteral("Contact Us..."));
    MenuItem2 = separator(MenuHelp, "MenuItem2");
    MenuAbout = item(MenuHelp, "MenuAbout", QStringLiteral("About..."));
}

// A checkable item has already flipped its mark when this runs; a colour item that was checked
// stays checked and is applied again.
void TFormSettings::MenuClick(QObject* Sender) {
    HideTrackBars();
    auto* item = qobject_cast<QAction*>(Sender);
    if (Sender == MenuFullScreen) {
        SetFullScreen(!FFullScreen);
    } else if (Sender == MenuQuit) {
        close();
    } else if (Sender == MenuWidth) {
        GroupBoxFlameWidth->show();
    } else if (Sender == MenuDecay) {
        GroupBoxFlameDecay->show();
    } else if (Sender == MenuRate) {
        GroupBoxBurningRate->show();
    } else if (Sender == MenuMute) {
        UpdateSoundVolume();
    } else if (Sender == MenuVolume) {
        GroupBoxSoundVolume->show();
    } else if (item != nullptr && item->actionGroup() != nullptr) {
        ChangeFlameColor(item->data().toInt());
    } else if (Sender == MenuWebSite) {
        QDesktopServices::openUrl(QUrl(QString::fromUtf8(WebSiteAddress)));
    } else if (Sender == MenuContactUs) {
        QDesktopServices::openUrl(QUrl(QString::fromUtf8(ContactPageAddress)));
    } else if (Sender == MenuAbout) {
        // Built when first asked for, so its picture and the image plugins load only then.
        if (AboutBox == nullptr) {
            AboutBox = new TAboutBox(this);
        }
        AboutBox->Show(QString::fromLatin1(AppName), QString::fromLatin1(AppVersion), GetGLInfo());
    }
}

// The flame's schemes 3, 4 and 5 are its red, orange and yellow.
void TFormSettings::ChangeFlameColor(int32_t Color) {
    FFlame->SelectFlameColor(Color + 3);
}

// Every checked colour item is applied, so if several were checked the last one wins.
void TFormSettings::FormShow(QObject*) {
    for (QAction* item : MenuFlame->actions()) {
        if (item->isChecked() && item->actionGroup() != nullptr) {
            ChangeFlameColor(item->data().toInt());
        }
    }
    UpdateSoundVolume();
}

// Shows the system sends on its own, as when the window comes back from the task bar, are no
// showing of the window.
void TFormSettings::showEvent(QShowEvent* Event) {
    if (!Event->spontaneous()) {
        FormShow(this);
    }
    QMainWindow::showEvent(Event);
}
