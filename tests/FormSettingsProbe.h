// Test access to the main window's insides, and a control found by its object name.
#pragma once

#include <FSettings.h>
#include <OpenGLControl.h>

#include <AL/al.h>

#include <QAction>
#include <QObject>

#include <functional>

// What the window tests look at inside the main window besides its named controls.
class FormSettingsProbe {
public:
    static TFlame2D& flame(TFormSettings& form) { return *form.FFlame; }
    static const TOALSound& sound(TFormSettings& form) { return form.FSound; }
    static TOpenGLControl* surface(TFormSettings& form) { return form.OpenGLControl; }

    // The crackle source's gain as OpenAL holds it.
    static float gain(TFormSettings& form) {
        float value = -1.0f;
        alGetSourcef(form.FSound.Source, AL_GAIN, &value);
        return value;
    }

    // How far into the recording the crackle source is, in seconds.
    static float playedSeconds(TFormSettings& form) {
        float value = -1.0f;
        alGetSourcef(form.FSound.Source, AL_SEC_OFFSET, &value);
        return value;
    }

    // Runs watch right after every frame the window has drawn and shown.
    static void watchFrames(TFormSettings& form, std::function<void()> watch) {
        TOpenGLControl* control = form.OpenGLControl;
        control->OnPaint = [paint = control->OnPaint, watch = std::move(watch)](QObject* Sender) {
            paint(Sender);
            watch();
        };
    }
};

template <typename T> T* control(QObject& form, const char* name) {
    return form.findChild<T*>(QLatin1String(name));
}
