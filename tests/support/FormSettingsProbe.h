// SPDX-License-Identifier: MIT
// The tests' one way into the main window (its insides, its fire's and its surface's, and its
// controls by object name) and into the fire drawn into another program's window.
#pragma once

#include <BurnOutDriver.h>
#include <FAbout.h>
#include <FSettings.h>
#include <Fire.h>
#include <FireSurface.h>
#include <FullScreen.h>
#include <Hack.h>
#include <OnScreenDisplay.h>
#include <OpenGLControl.h>

#include <AL/al.h>
#include <GL/gl.h>

#include <QLatin1String>
#include <QSize>

#include <cstdint>
#include <functional>
#include <utility>

class FormSettingsProbe {
public:
    // A menu item, panel or slider, found by the object name the window gives it.
    template <typename T> static T* control(TFormSettings& form, const char* name) {
        return form.findChild<T*>(QLatin1String(name));
    }

    // The About box the window made when it was asked for; none before.
    static TAboutBox* aboutBox(TFormSettings& form) { return form.findChild<TAboutBox*>(); }

    // The window's own menu bar, also while full screen has taken it off the window.
    static QMenuBar* menuBar(TFormSettings& form) { return form.MainMenu; }
    static TFlame2D& flame(TFormSettings& form) { return form.FFire->Flame(); }
    // The fire's settings in force.
    static const TFireSettings& fire(TFormSettings& form) { return form.FFire->Settings(); }
    static const TOALSound& sound(TFormSettings& form) { return form.FFire->m_sound; }
    static TOpenGLControl* surface(TFormSettings& form) { return form.OpenGLControl; }
    // The surface with its texture and frame loop.
    static TFireSurface& fireSurface(TFormSettings& form) { return *form.FSurface; }
    // The idle hook's timer, running while the frame loop does.
    static QTimer& idleTimer(TFormSettings& form) { return form.FSurface->FIdleTimer; }
    // The timer that closes OpenAL after a long silence.
    static QTimer& silenceTimer(TFormSettings& form) { return form.FFire->m_silenceTimer; }
    static uint32_t textureId(TFormSettings& form) { return form.FSurface->FTextureId; }
    // The pixel buffer the texture (or the processor's picture) is made from.
    static TGLBGRA* pixels(TFormSettings& form) { return form.FSurface->FPixels.get(); }
    // One frame of the window's own drawing with the flame held still: no step, no sound.
    static void drawStill(TFormSettings& form) {
        if (!form.OpenGLControl->DrawsWithCpu()) {
            glClear(GL_COLOR_BUFFER_BIT);
        }
        form.FSurface->UpdateTexture();
        form.FSurface->Render();
        form.OpenGLControl->SwapBuffers();
    }
    // The pixel buffer drawn as it stands: put into the texture and drawn as the quad (OpenGL), or
    // presented as the processor's picture.
    static void renderPixels(TFormSettings& form) {
        TFireSurface& surface = *form.FSurface;
        if (!form.OpenGLControl->DrawsWithCpu()) {
            glClear(GL_COLOR_BUFFER_BIT);
            surface.UpdateGLTexture(surface.FTextureId, surface.FTextureWidth,
                                    surface.FTextureHeight, surface.FPixels.get());
        }
        surface.Render();
    }
    static QSize textureSize(TFormSettings& form) {
        return {form.FSurface->FTextureWidth, form.FSurface->FTextureHeight};
    }
    // Whether the window thinks it is in full screen; tests set it to drive the pointer's code.
    static bool& fullScreen(TFormSettings& form) { return form.FFullScreenMode->FFullScreen; }
    // Seconds left until the pointer hides.
    static float& cursorCountdown(TFormSettings& form) {
        return form.FFullScreenMode->FCursorCountdown;
    }
    // The pointer's rules, run as a frame (Tick) or a movement of the pointer runs them.
    static void hideCursor(TFormSettings& form, bool tick, float seconds) {
        form.HideCursor(tick, seconds);
    }
    static void pointerMoved(TFormSettings& form) {
        form.FormMouseMove(&form, Qt::NoModifier, 10, 10);
    }
    // The graphics report the About box shows.
    static QString glInfo(TFormSettings& form) { return form.GetGLInfo(); }
    static void setMaxFps(TFormSettings& form, int32_t fps) { form.SetMaxFps(fps); }

    // The line over the fire, and what of it the surface still holds: the overlay it draws, its
    // texture (OpenGL) and the rows it was blended into (the processor).
    static TOnScreenDisplay& onScreen(TFormSettings& form) { return *form.FOnScreenDisplay; }
    static bool overlayDrawn(TFormSettings& form) {
        const TFireSurface& surface = *form.FSurface;
        return surface.FOverlay != nullptr || surface.FOverlayTexture != 0 ||
               surface.FOverlayBottom > 0;
    }

    // The fire in another program's window: its flame and its settings in force.
    static TFlame2D& flame(THack& hack) { return hack.m_fire->Flame(); }
    static const TFireSettings& fire(THack& hack) { return hack.m_fire->Settings(); }
    // Shows the fire as the host window's surface would, without a host window.
    static void show(THack& hack) { hack.m_fire->Show(); }

    // The crackle source's gain as OpenAL holds it.
    static float gain(TFormSettings& form) {
        float value = -1.0f;
        alGetSourcef(sound(form).Source, AL_GAIN, &value);
        return value;
    }

    // How far into the recording the crackle source is, in seconds.
    static float playedSeconds(TFormSettings& form) {
        float value = -1.0f;
        alGetSourcef(sound(form).Source, AL_SEC_OFFSET, &value);
        return value;
    }

    // The clock the burn-out timer reads, for a test to move on at will.
    static std::function<TBurnOut::TTime()>& burnOutClock(TFormSettings& form) {
        return form.FBurnOut->Clock;
    }
    // How much of the fire is left, 1 to 0.
    static float fireStrength(TFormSettings& form) { return form.FFire->m_strength; }

    // Runs watch right after every frame the window has drawn and shown.
    static void watchFrames(TFormSettings& form, std::function<void()> watch) {
        form.OpenGLControl->WatchFrames(std::move(watch));
    }
};
