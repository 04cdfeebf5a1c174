// SPDX-License-Identifier: MIT
// The About box's class and the program's one instance of it.
#pragma once

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

// The About box: product name, version, copyright line, the maker's web site, a legal notice,
// the About picture and a free comments text (the graphics report). One instance lives for the
// whole run and is shown modally by Show, centred over its parent, the main window.
class TAboutBox final : public QDialog {
    Q_OBJECT

public:
    // Answers the current calendar year; the local clock unless a test puts in its own.
    using TYearSource = std::function<int()>;

    explicit TAboutBox(QWidget* parent = nullptr);

    // Fills in the texts, then runs the dialog modally until it is closed.
    void Show(const QString& Product, const QString& Version, const QString& Comments);

    void SetYearSource(TYearSource source);

    // Controls, in the order of the dialog's layout.
    QLabel* ProductName;
    QFrame* Panel1;
    QLabel* ImageBackground;
    QLabel* LabelVersion;
    QLabel* Copyright;
    QLabel* Label1;
    QLabel* LabelComments;
    QFrame* Bevel1;
    QLabel* Label3;
    QPushButton* ButtonOk;

    void Label1Click();
    void ButtonOkClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TYearSource FYearSource;
};

// The one About box of the program, created after the main window with it as parent.
extern TAboutBox* AboutBox;

// The window's icon, painted at build time (128 x 128 with alpha).
inline constexpr char AppIconResource[] = ":/cindrova/icon128.png";
// The About picture (133 x 106), shown stretched in the box.
inline constexpr char AboutPictureResource[] = ":/cindrova/about.jpg";
