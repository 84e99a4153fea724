#include "uCardPanes.h"

#include "ExtCtrls.h"

void ToggleLowerPane(TPanel* Upper, TSplitter* Splitter, TPanel* Lower, int& Height) {
    if (Lower->Visible()) {
        Height = Lower->Height();
        Splitter->SetVisible(false);
        Lower->SetVisible(false);
        return;
    }
    // The upper pane goes last, so that the alignment puts the splitter
    // between the two.
    Upper->SetVisible(false);
    Lower->SetVisible(true);
    Lower->SetHeight(Height);
    Splitter->SetTop(Lower->Top() - 1);
    Splitter->SetVisible(true);
    Upper->SetVisible(true);
}

void ShowLowerPane(TPanel* Upper, TSplitter* Splitter, TPanel* Lower, int& Height) {
    if (!Lower->Visible())
        ToggleLowerPane(Upper, Splitter, Lower, Height);
}
