#include "FSettings.h"

#include "OpenGLControl.h"

#include <SessionProperties.h>
#include <SettingsFile.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include <GL/gl.h>

#include <chrono>

TFormSettings* FormSettings = nullptr;

namespace {

constexpr int32_t kTextureSize = 256;

// The quad shows the lower seven tenths of the texture, so the highest flame tips stay hidden.
constexpr float kTopT = 0.7f;

} // namespace

TFormSettings::TFormSettings(QWidget* Parent)
    : QMainWindow(Parent),
      IniPropStorage(settingsFilePath(QCoreApplication::applicationFilePath().toStdString()),
                     std::string(FormSettingsSection), SessionProperties()) {
    setWindowTitle(QStringLiteral("Cindrova"));
    MainMenu = new QMenuBar(this);
    setMenuBar(MainMenu);

    // The client area keeps one pixel of space to the window's edge. The surface fills it; the
    // slider panels, stacked below the surface, take their height off it while they are shown.
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    setCentralWidget(client);
    BuildMainMenu();
    BuildTrackBars();

    resize(800, 633);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    setWindowState(Qt::WindowMaximized);
    BindFullScreenInput();

    FIdleTimer.setInterval(0);
    // A coarse timer may wake up several milliseconds late, a frame lost at 60 frames a second.
    FIdleTimer.setTimerType(Qt::PreciseTimer);
    FormCreate(this);
    IniPropStorage.Restore();
}

TFormSettings::~TFormSettings() {
    FormDestroy(this);
}

void TFormSettings::FormCreate(QObject*) {
    FFlame = std::make_unique<TFlame2D>();
    FFlame->SetTransparent(true);
    FSoundStarted = false;
    MakeGLContext(centralWidget());
    InitOpenAL();
    LoadSound(FSound);
    connect(&FIdleTimer, &QTimer::timeout, this, &TFormSettings::ApplicationIdle);
    FIdleTimer.start();
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState State) {
                if (State == Qt::ApplicationActive) {
                    FormActivate(qApp);
                } else {
                    FormDeactivate(qApp);
                }
            });
}

// The surface and, with its context, the texture go after this, together with the window.
void TFormSettings::FormDestroy(QObject*) {
    FIdleTimer.stop();
    FFlame.reset();
    FreeTexture();
    StopSound(FSound);
    FreeOpenAL();
}

void TFormSettings::OnAppIdle(QObject*, bool& Done) {
    Done = false;
    OpenGLControl->Invalidate();
}

// Nothing can be shown on a surface that cannot be seen (a minimized, hidden or fully covered
// window), so rather than spin, the idle hook rests until the surface is in sight again. A handler
// that leaves Done set rests it the same way. Until the next frame is due the hook sleeps: the
// timer wakes it then, in whole milliseconds rounded up, and events are handled meanwhile.
void TFormSettings::ApplicationIdle() {
    if (OpenGLControl == nullptr || !OpenGLControl->IsSeen()) {
        FIdleTimer.stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(OpenGLControl->FrameWait());
    if (wait > std::chrono::milliseconds::zero()) {
        FIdleTimer.start(wait);
        return;
    }
    if (FIdleTimer.interval() != 0) {
        FIdleTimer.start(0);
    }
    bool Done = true;
    OnAppIdle(this, Done);
    if (Done) {
        FIdleTimer.stop();
    }
}

void TFormSettings::OpenGLControlExposeChange(QObject*) {
    if (OpenGLControl->IsSeen()) {
        FIdleTimer.start(0);
    }
}

void TFormSettings::SetMaxFps(int32_t Fps) {
    FMaxFps = Fps;
    if (OpenGLControl != nullptr) {
        OpenGLControl->SetMaxFps(Fps);
    }
}

void TFormSettings::OpenGLControlPaint(QObject*) {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // The quad faces away from the viewer; culling front faces is what lets it be drawn.
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    const auto dt = static_cast<float>(OpenGLControl->FrameDiffTimeInMSecs() / 1000.0);
    UpdateAnimation(dt);
    Render();
    OpenGLControl->SwapBuffers();
    if (!FSoundStarted) {
        PlaySound(FSound);
        FSoundStarted = true;
    }
}

void TFormSettings::UpdateAnimation(float Seconds) {
    FFlame->Burning(Seconds);
    UpdateTexture();
    HideCursor(FFullScreen, Seconds);
}

void TFormSettings::MakeGLContext(QWidget* AParent) {
    if (OpenGLControl != nullptr) {
        ReleaseGLContext();
    }
    OpenGLControl = new TOpenGLControl;
    OpenGLControl->setObjectName(QStringLiteral("OpenGLControl"));
    OpenGLControl->SetMaxFps(FMaxFps);
    FOpenGLContainer = QWidget::createWindowContainer(OpenGLControl, AParent);
    FOpenGLContainer->setObjectName(QStringLiteral("OpenGLControlContainer"));
    FOpenGLContainer->setFocusPolicy(Qt::NoFocus);
    QPalette black = FOpenGLContainer->palette();
    black.setColor(QPalette::Window, Qt::black);
    FOpenGLContainer->setPalette(black);
    FOpenGLContainer->setAutoFillBackground(true);
    if (auto* box = qobject_cast<QBoxLayout*>(AParent->layout())) {
        box->insertWidget(0, FOpenGLContainer, 1);
    }
    OpenGLControl->OnPaint = [this](QObject* Sender) { OpenGLControlPaint(Sender); };
    OpenGLControl->OnExposeChange = [this](QObject* Sender) { OpenGLControlExposeChange(Sender); };
    OpenGLControl->OnMouseMove = [this](QObject* Sender, Qt::KeyboardModifiers Shift, int32_t X,
                                        int32_t Y) { FormMouseMove(Sender, Shift, X, Y); };
    OpenGLControl->OnDblClick = [this](QObject* Sender) { OnFullScreenClick(Sender); };
}

// The container owns the surface's window: deleting it takes the window and its context along.
void TFormSettings::ReleaseGLContext() {
    delete FOpenGLContainer;
    FOpenGLContainer = nullptr;
    OpenGLControl = nullptr;
}

void TFormSettings::CreateTexture(int32_t Width, int32_t Height) {
    FTextureWidth = Width;
    FTextureHeight = Height;
    FPixels = std::make_unique_for_overwrite<TGLBGRA[]>(static_cast<size_t>(Width) *
                                                        static_cast<size_t>(Height));
    FTextureId = CreateGLTexture(Width, Height, FPixels.get());
}

void TFormSettings::FreeTexture() {
    FPixels.reset();
}

void TFormSettings::UpdateTexture() {
    if (!FPixels) {
        CreateTexture(kTextureSize, kTextureSize);
    }
    FlameToPixels(*FFlame, FPixels.get(), FTextureWidth, FTextureHeight);
    UpdateGLTexture(FTextureId, FTextureWidth, FTextureHeight, FPixels.get());
}

uint32_t TFormSettings::CreateGLTexture(int32_t Width, int32_t Height, const TGLBGRA* Pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, Width, Height, 0, GL_BGRA, GL_UNSIGNED_BYTE, Pixels);
    return name;
}

// The palette entries are finished BGRA pixels, so the upload needs no conversion.
void TFormSettings::UpdateGLTexture(uint32_t TextureId, int32_t Width, int32_t Height,
                                    const TGLBGRA* Pixels) {
    glBindTexture(GL_TEXTURE_2D, TextureId);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Width, Height, GL_BGRA, GL_UNSIGNED_BYTE, Pixels);
}

// Seen on the screen the vertices run clockwise, bottom-left first, on the near plane. No matrix
// is set, so they are device coordinates and the quad covers the whole viewport.
void TFormSettings::Render() {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, FTextureId);
    BlendGLRender(true);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-1.0f, -1.0f, -1.0f);
    glTexCoord2f(0.0f, kTopT);
    glVertex3f(-1.0f, 1.0f, -1.0f);
    glTexCoord2f(1.0f, kTopT);
    glVertex3f(1.0f, 1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, -1.0f);
    glEnd();
}

void TFormSettings::BlendGLRender(bool Enable) {
    if (Enable) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}
