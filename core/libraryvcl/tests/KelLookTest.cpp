// Highlight colours, lighter and darker colours, the looks of read-only
// edits and the focus moved on in tab order.
#include "GuiDriver.h"
#include "KelErrorCode.h"
#include "KelLook.h"
#include "CanvasDepth.h"

#include "Forms.h"
#include "Mask.h"
#include "StdCtrls.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The table repeats both columns of the highlight colours, so a change to a colour has to be made
// here too.
TEST(KelLook, HighlightColoursOnRichAndPaletteScreens) {
    struct Case {
        int Index;
        TColor Rich;
        TColor Solid;
    };
    const Case Cases[] = {
        {0, 0xFFFFCA, 0xFFFF00}, {1, 0xFFFF80, 0xFFFF00}, {2, 0x80FF80, 0x00FF00}, {3, 0xE1FFFF, 0xE1FFFF},
        {4, 0x80FFFF, 0x00FFFF}, {5, 0xFFCAFF, 0xFF00FF}, {6, 0xFF80FF, 0xFF00FF}, {7, 0xF0CAA6, 0xF0CAA6},
        {8, 0xC0DCC0, 0xC0DCC0}, {9, 0xFFFFE8, 0xFFFF00},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(HighlightColorForDepth(C.Index, 32), C.Rich) << C.Index;
        // 16 is the lowest depth that gets the rich colour.
        EXPECT_EQ(HighlightColorForDepth(C.Index, 16), C.Rich) << C.Index;
        EXPECT_EQ(HighlightColorForDepth(C.Index, 8), C.Solid) << C.Index;
        // This line expects the test screen to have at least 16 bits per pixel.
        EXPECT_EQ(GetHighlightColor(C.Index), C.Rich) << C.Index << " on this screen";
    }
    EXPECT_EQ(GetDefaultHighlightColor(), 0xC0DCC0);
    EXPECT_EQ(testkit::ErrorCode([] { GetHighlightColor(10); }), 24504);
}

// A canvas's own depth decides, not the screen's: a bitmap's canvas has the
// depth of its pixel format, a device-dependent one the screen's.
TEST(KelLook, HighlightColourForTheDepthOfTheCanvas) {
    struct Case {
        TPixelFormat Format;
        TColor Color5;
    };
    // Colour 5 has different rich and solid values, so it shows on which side of the border a
    // format falls: 15 bits still count as few. Colour 7, checked below, has the same value in
    // both columns and must not change with the format.
    const Case Cases[] = {{pf4bit, 0xFF00FF}, {pf8bit, 0xFF00FF}, {pf15bit, 0xFF00FF},
                          {pf16bit, 0xFFCAFF}, {pf24bit, 0xFFCAFF}, {pf32bit, 0xFFCAFF}};
    for (const Case& C : Cases) {
        TBitmap Picture;
        Picture.SetSize(4, 4);
        Picture.SetPixelFormat(C.Format);
        EXPECT_EQ(GetHighlightColor(5, Picture.Canvas()), C.Color5) << C.Format;
        EXPECT_EQ(GetHighlightColor(7, Picture.Canvas()), 0xF0CAA6) << C.Format;
    }
    // The format set after the canvas was made, and one taken by Assign.
    TBitmap Palette;
    // The canvas is taken before the format is set, so a depth fixed when the canvas was made
    // would fail here.
    TCanvas* Canvas = Palette.Canvas();
    Palette.SetPixelFormat(pf8bit);
    EXPECT_EQ(GetHighlightColor(0, Canvas), 0xFFFF00);
    TBitmap Copy;
    Copy.Assign(&Palette);
    EXPECT_EQ(GetHighlightColor(0, Copy.Canvas()), 0xFFFF00);
    TBitmap Device;
    Device.SetPixelFormat(pfDevice);
    EXPECT_EQ(CanvasBitsPerPixel(Device.Canvas()), ScreenBitsPerPixel());
    EXPECT_EQ(GetHighlightColor(9, Device.Canvas()), GetHighlightColor(9));
    // A canvas with no surface of its own stands for the screen.
    TCanvas Bare;
    EXPECT_EQ(CanvasBitsPerPixel(&Bare), ScreenBitsPerPixel());
}

TEST(KelLook, LighterAndDarkerColours) {
    struct Case {
        const char* Name;
        TColor Color;
        int Step;
        bool Lighter;
        TColor Expected;
    };
    // Parts stand as blue, green, red from the high byte down. 0x2080F0 less 20 (hex 14) gives 0C,
    // 6C and DC. 0xF0 plus 32 would be 272 and stops at 255; 0x10 less 32 stops at 0.
    const Case Cases[] = {
        {"aqua lightened by 150", 0xFFFF00, 150, true, 0xFFFF96},
        {"light grey lightened by 32", 0xF0F0F0, 32, true, 0xFFFFFF},
        {"dark grey darkened by 32", 0x101010, 32, false, 0x000000},
        {"button face darkened by 64", clBtnFace, 64, false, 0xB0B0B0},
        {"window darkened by 11", clWindow, 11, false, 0xF4F4F4},
        {"mixed parts", 0x2080F0, 20, false, 0x0C6CDC},
    };
    for (const Case& C : Cases) {
        // Both flags are on, yet the stepped colour is expected unchanged, which again needs a
        // screen of at least 16 bits per pixel; below that the nearest solid colour would come
        // back.
        const TColor Got = C.Lighter ? LightenColor(C.Color, static_cast<Byte>(C.Step), true, clRed, true)
                                     : DarkenColor(C.Color, static_cast<Byte>(C.Step), true, clRed, true);
        EXPECT_EQ(Got, C.Expected) << C.Name;
    }
}

TEST(KelLook, FewColoursGiveTheNearestSolidColourOrTheFallback) {
    struct Case {
        const char* Name;
        TColor Rgb;
        bool UseNearest;
        bool UseFallback;
        int Bits;
        TColor Expected;
    };
    // With 4 bits 0xF0CAA6 can match only the first sixteen colours. Silver is off by 48, 10 and
    // 26, a squared distance of 3080; white is off by 15, 53 and 89, which makes 10955.
    const Case Cases[] = {
        {"rich screen keeps the colour", 0xB0B0B0, true, true, 24, 0xB0B0B0},
        {"nearest of 256 colours", 0xA8A4A4, true, false, 8, clMedGray},
        {"nearest of 256 colours, grey", 0xBEBEBE, true, false, 8, clSilver},
        {"nearest of 16 colours", 0xF0CAA6, true, false, 4, clSilver},
        {"nearest wins over the fallback", 0x0000F0, true, true, 8, clRed},
        {"fallback", 0xB0B0B0, false, true, 8, 0x123456},
        {"neither asked", 0xB0B0B0, false, false, 8, 0xB0B0B0},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(AdjustColorForDepth(C.Rgb, C.UseNearest, 0x123456, C.UseFallback, C.Bits), C.Expected) << C.Name;
}

// A code-list edit as the looks see it.
class TLockedEdit : public TCustomMaskEdit, public TLockableEdit {
public:
    using TCustomMaskEdit::TCustomMaskEdit;
    // The class derives from TCustomMaskEdit and not from TEdit, so the looks know it only through
    // TLockableEdit. Lock and Bound are public so that a test can switch them between calls.
    bool PermanentReadOnly() const override { return Lock; }
    bool DataBound() const override { return Bound; }
    bool Lock = false;
    bool Bound = false;
};

class ReadOnlyLooks : public ::testing::Test {
protected:
    ReadOnlyLooks() : Form(CreateUnique<TForm>(nullptr)) {}
    // The form is the owner and frees the control, so the returned pointer holds as long as Form
    // does. The parent is set as well, since the search in tab order goes through the parent's
    // controls.
    template <class T>
    T* Add() {
        auto* C = new T(Form.get());
        C->SetParent(Form.get());
        return C;
    }
    TUniquePtr<TForm> Form;
};

TEST_F(ReadOnlyLooks, ReadOnlyEditsLeaveTheTabOrderAndTakeTheButtonFace) {
    auto* Edit = Add<TEdit>();
    auto* Memo = Add<TMemo>();
    auto* Locked = Add<TLockedEdit>();
    auto* Bound = Add<TLockedEdit>();
    Bound->Bound = true;
    auto* Masked = Add<TMaskEdit>();
    // Both values are set so that a wrong change would show: treated like a plain edit, the memo
    // would lose its tab stop and the mask edit its yellow.
    Memo->SetTabStop(true);
    Masked->SetColor(clYellow);

    struct Case {
        const char* Name;
        TCustomEdit* Control;
        bool ReadOnly;
        bool TabStop;
        TColor Color;
    };
    SetEditReadOnly(Edit, true);
    SetEditReadOnly(Memo, true);
    SetEditReadOnly(Locked, true);
    SetEditReadOnly(Masked, true);
    const Case After[] = {
        {"edit", Edit, true, false, clBtnFace},
        {"memo keeps its tab stop", Memo, true, true, clBtnFace},
        {"code-list edit", Locked, true, false, clBtnFace},
        {"other edits are left alone", Masked, false, true, clYellow},
    };
    for (const Case& C : After) {
        EXPECT_EQ(C.Control->ReadOnly(), C.ReadOnly) << C.Name;
        EXPECT_EQ(C.Control->TabStop(), C.TabStop) << C.Name;
        EXPECT_EQ(C.Control->Color(), C.Color) << C.Name;
    }
    // Without a lock the way back restores both the tab stop and the window colour.
    SetEditReadOnly(Edit, false);
    EXPECT_TRUE(Edit->TabStop());
    EXPECT_EQ(Edit->Color(), clWindow);

    // The lock keeps the edit read-only, in a darker face.
    Locked->Lock = true;
    SetEditReadOnly(Locked, false);
    EXPECT_TRUE(Locked->ReadOnly());
    EXPECT_FALSE(Locked->TabStop());
    // On a screen of 16 bits or more each part is 0xF0 - 11 = 0xE5, so the locked face differs
    // from the clBtnFace expected before.
    EXPECT_EQ(Locked->Color(), DarkenColor(clBtnFace, 11, false, clBtnFace, true));

    SetEditReadOnlyColored(Edit, true, clAqua);
    EXPECT_EQ(Edit->Color(), clAqua);
    SetEditReadOnlyColored(Edit, false, clAqua);
    EXPECT_EQ(Edit->Color(), clWindow);

    // Bound is no plain edit and gets past the check in SetEditReadOnlyLook through DataBound
    // alone.
    SetEditReadOnlyLook(Bound, true);
    EXPECT_EQ(Bound->Color(), clBtnFace);
    EXPECT_EQ(Bound->Font()->Color(), clGrayText);
    SetEditReadOnlyLook(Bound, false);
    EXPECT_EQ(Bound->Font()->Color(), clWindowText);
    // The steps above left this edit locked and read-only. Both are cleared first, or the last
    // check could not show that the call changed nothing.
    Locked->Lock = false;
    Locked->SetReadOnly(false);
    SetEditReadOnlyLook(Locked, true);
    EXPECT_FALSE(Locked->ReadOnly()) << "the read-only look is for the data-bound edit only";
}

TEST_F(ReadOnlyLooks, FocusGoesOnToTheNextTabStopAndWraps) {
    Form->SetBounds(10, 10, 300, 200);
    auto* First = Add<TEdit>();
    auto* Skipped = Add<TEdit>();
    auto* Last = Add<TEdit>();
    First->SetBounds(0, 0, 80, 21);
    Skipped->SetBounds(0, 30, 80, 21);
    Last->SetBounds(0, 60, 80, 21);
    Skipped->SetTabStop(false);
    // The form has to be shown and active before one of its controls can hold the focus.
    Form->Show();
    testkit::Activate(Form.get());
    First->SetFocus();
    QApplication::processEvents();
    struct Case {
        const char* Name;
        TWinControl* From;
        bool Forward;
        TWinControl* To;
    };
    const Case Cases[] = {
        {"forward past a control without tab stop", First, true, Last},
        {"forward from the last wraps", Last, true, First},
        {"backward from the first wraps", First, false, Last},
        {"from outside forward starts at the first", nullptr, true, First},
    };
    // From First the cases expect Last, First, Last and First again, so the focus has to move in
    // each one and a call that did nothing would fail.
    for (const Case& C : Cases) {
        FocusNextControl(Form.get(), C.From, C.Forward);
        // Pending events are handled before the check, so that the change of focus has taken
        // effect.
        QApplication::processEvents();
        EXPECT_TRUE(C.To->Focused()) << C.Name;
    }
    // Without a container the call has to return before it uses the pointer; getting past this
    // line is the whole check.
    FocusNextControl(nullptr, First, true);
}

}  // namespace
