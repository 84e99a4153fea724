#include "ButtonFace.h"

#include "Controls.h"

TRect DrawButtonFace(TCanvas* canvas, const TRect& client, bool isDown) {
    TRect r = client;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(r);
    // Two rings: the outer one dark on the shadowed side, the inner one a
    // shade lighter; the lit side of the inner ring is the face itself.
    if (isDown) {
        Frame3D(canvas, r, cl3DDkShadow, clBtnHighlight, 1);
        Frame3D(canvas, r, clBtnShadow, clBtnFace, 1);
    } else {
        Frame3D(canvas, r, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(canvas, r, clBtnFace, clBtnShadow, 1);
    }
    TRect face = Rect(client.Left + 1, client.Top + 1, client.Right - 2, client.Bottom - 2);
    if (isDown)
        OffsetRect(face, 1, 1);
    return face;
}
