// The About box: the program's name, credits, two links to what is installed with it (the example
// tunes and the manual), and on request the source of the Tonbrek player routine that plays the arrays
// the program makes.
#pragma once

#include "TImage.h"
#include "TMemo.h"
#include "TModalForm.h"
#include "TPanel.h"
#include "TStaticText.h"

#include <QPushButton>

class TAboutForm : public toolkit::TModalForm {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* owner = nullptr);

    // Client heights with the source pane hidden and shown.
    static constexpr int CollapsedHeight = 188;
    static constexpr int ExpandedHeight = 360;

    QPushButton* CloseButton;
    QPushButton* MoreButton;
    toolkit::TMemo* Memo;
    toolkit::TPanel* Panel;
    toolkit::TStaticText* StaticText4;
    toolkit::TStaticText* StaticText5;
    toolkit::TStaticText* StaticTextEmail;
    toolkit::TStaticText* StaticTextUrl;
    toolkit::TImage* Image;

    void CloseButtonClick();
    void MoreButtonClick();
    void StaticTextEmailMouseMove();
    void StaticTextUrlMouseMove();
    void PanelMouseMove();
    void StaticTextEmailClick();
    void StaticTextUrlClick();
    void ImageClick();

private:
    void createPanel();
    void createSourcePane();
};

extern TAboutForm* AboutForm;
