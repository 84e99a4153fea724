#pragma once
// Progress bars, page controls and tab sheets, status bars, header controls.

#include "Controls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TProgressBarOrientation { pbHorizontal, pbVertical };

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* AOwner);
    int Min() const { return FMin; }
    void SetMin(int v);
    int Max() const { return FMax; }
    void SetMax(int v);
    int Position() const { return FPosition; }
    void SetPosition(int v);
    int Step() const { return FStep; }
    void SetStep(int v) { FStep = v; }
    void StepIt();
    void StepBy(int delta);
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool on) { FSmooth = on; }
    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation o);

protected:
    QWidget* CreateWidget(const TVclKey&) override;
    void InitWidget(const TVclKey&) override;

private:
    void Apply();
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FStep = 10;
    bool FSmooth = false;
    TProgressBarOrientation FOrientation = pbHorizontal;
};

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* control);
    int PageIndex() const;
    void SetPageIndex(int index);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool on);
    int TabIndex() const;
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int i) { FImageIndex = i; }
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void TextChanged() override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    int FImageIndex = -1;
};

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int index) const { return FPages.at(static_cast<std::size_t>(index)); }
    TTabSheet* ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The visible tab index, or -1.
    int TabIndex() const;
    void SelectNextPage(bool goForward, bool checkTabVisible = true);
    // Where the sheets stand, inside the tabs and the frame.
    TRect DisplayRect() const;

    TNotifyEvent OnChange;
    std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;

    // Layer internals.
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void UpdateTabs();
    void TabClicked(int tabIndex);

protected:
    bool FocusOnClick() const override { return true; }
    QWidget* CreateWidget(const TVclKey&) override;
    void InitWidget(const TVclKey&) override;
    void AdjustClientRect(TRect& r) const override;
    void AlignControls(TControl* control, TRect& rect) override;
    void Resize() override;

private:
    friend class TTabSheet;
    void ShowPage(TTabSheet* page);
    // The tabs shown, and the page of the tab at that place or null.
    int TabCount() const;
    TTabSheet* PageOfTab(int tabIndex) const;
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    bool FUpdatingTabs = false;
};

class TStatusBar;

enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusPanel {
public:
    const std::string& Text() const { return FText; }
    void SetText(const std::string& text);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel bevel);
    TStatusPanelStyle Style() const { return FStyle; }
    void SetStyle(TStatusPanelStyle style);
    int Index() const;

private:
    friend class TStatusPanels;
    explicit TStatusPanel(TStatusBar* bar) : FBar(bar) {}
    TStatusBar* FBar;
    std::string FText;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    TStatusPanelBevel FBevel = pbLowered;
    TStatusPanelStyle FStyle = psText;
};

class TStatusPanels {
public:
    explicit TStatusPanels(TStatusBar* bar) : FBar(bar) {}
    TStatusPanel* Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    TStatusPanel* Items(int index) const;
    int IndexOf(const TStatusPanel* panel) const;
    void Delete(int index);
    void Clear();

private:
    TStatusBar* FBar;
    std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

using TDrawPanelEvent = std::function<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

// Aligned to the bottom of its parent, 19 pixels high.
class TStatusBar : public TCustomControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    TStatusPanels* Panels() { return &FPanels; }
    const TStatusPanels* Panels() const { return &FPanels; }
    // One panel over the whole bar showing SimpleText instead of the panels.
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool on);
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& text);
    // Where the panel stands in the bar.
    TRect PanelRect(int index) const;
    // Draws the panels of style psOwnerDraw inside their frame.
    TDrawPanelEvent OnDrawPanel;

protected:
    void Paint() override;

private:
    void DrawPanelText(TRect r, const std::string& text, TAlignment alignment, TStatusPanelBevel bevel);
    TStatusPanels FPanels;
    bool FSimplePanel = false;
    std::string FSimpleText;
};

// ---- header controls ----

class THeaderControl;

class THeaderSection {
public:
    const std::string& Text() const { return FText; }
    void SetText(const std::string& text);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    // Where the section starts and ends in the header.
    int Left() const;
    int Right() const { return Left() + FWidth; }
    int Index() const;

private:
    friend class THeaderSections;
    explicit THeaderSection(THeaderControl* header) : FHeader(header) {}
    THeaderControl* FHeader;
    std::string FText;
    int FWidth = 50;
};

class THeaderSections {
public:
    explicit THeaderSections(THeaderControl* header) : FHeader(header) {}
    THeaderSection* Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    THeaderSection* Items(int index) const;
    int IndexOf(const THeaderSection* section) const;

private:
    THeaderControl* FHeader;
    std::vector<std::unique_ptr<THeaderSection>> FItems;
};

using TSectionNotifyEvent = std::function<void(THeaderControl* HeaderControl, THeaderSection* Section)>;

// Sections side by side, each drawn as a raised button face with its text;
// the mouse drags a section's right edge to resize it. Aligned to the top
// of its parent, 17 pixels high.
class THeaderControl : public TCustomControl {
public:
    explicit THeaderControl(TComponent* AOwner);
    THeaderSections* Sections() { return &FSections; }
    const THeaderSections* Sections() const { return &FSections; }
    // The section whose right edge lies within three pixels of x; -1 if none.
    int SectionEdgeAt(int x) const;
    // After a section's width changed by the mouse.
    TSectionNotifyEvent OnSectionResize;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    THeaderSections FSections;
    int FResizing = -1;
};
