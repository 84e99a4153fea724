#pragma once
// Image lists: pictures of one size, drawn by index.

#include "Graphics.h"

#include <memory>
#include <vector>

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    ~TCustomImageList() override;
    int Width() const { return FWidth; }
    void SetWidth(int w);
    int Height() const { return FHeight; }
    void SetHeight(int h);
    int Count() const { return static_cast<int>(FImages.size()); }
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor c) { FBkColor = c; }
    bool Masked() const { return FMasked; }
    void SetMasked(bool on) { FMasked = on; }

    // Splits image into pictures of the list's width; the mask's black
    // pixels show, its white ones are transparent. Returns the first index.
    int Add(const TBitmap* image, const TBitmap* mask);
    // As Add, with maskColor as the transparent colour.
    int AddMasked(const TBitmap* image, TColor maskColor);
    void Insert(int index, const TBitmap* image, const TBitmap* mask);
    void Replace(int index, const TBitmap* image, const TBitmap* mask);
    void Delete(int index);
    void Clear();
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true) const;
    void GetBitmap(int index, TBitmap* image) const;

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
    std::vector<int> FImages;  // slots of FImpl's pictures
    int FWidth = 16;
    int FHeight = 16;
    TColor FBkColor = clNone;
    bool FMasked = true;
};

class TImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
};
