#pragma once

#include "platform/Geometry.h"

// How the middle of a nine-slice picture fills a larger area: one stretch, columns of its own width each stretched
// to the full height, or rows of its own height each stretched to the full width.
enum TspStretchType : int { spstFull = 0, spstHorz = 1, spstVert = 2 };

// The nine parts of a skin picture rectangle, in coordinates relative to its top-left corner. The four points are
// the inner corners of the corner areas; the client rectangle is the middle. Between them lie the edges:
//   top    from (LT.X, 0)        to (RT.X, Client.Top)
//   bottom from (LB.X, Client.Bottom) to (RB.X, height)
//   left   from (0, LT.Y)        to (Client.Left, LB.Y)
//   right  from (Client.Right, RT.Y) to (width, RB.Y)
struct TspSkinSlices {
  TPoint LT, RT, LB, RB;
  TRect Client;

  // The slices of a rectangle with two inner corners: the middle runs from lt to rb.
  static TspSkinSlices FromCorners(TPoint lt, TPoint rb) {
    return {lt, {rb.X, lt.Y}, {lt.X, rb.Y}, rb, TRect(lt, rb)};
  }

  // The same slices for a picture grown by (dw, dh): the corner areas keep their size, the edges and the middle
  // take up the change.
  TspSkinSlices Resized(int dw, int dh) const {
    return {LT, RT + TPoint(dw, 0), LB + TPoint(0, dh), RB + TPoint(dw, dh),
            TRect(Client.Left, Client.Top, Client.Right + dw, Client.Bottom + dh)};
  }

  // Every coordinate at 0 or more and within (width, height): the check the drawing routines make before they
  // draw.
  bool FitsIn(int width, int height) const {
    auto fits = [&](TPoint p) { return p.X >= 0 && p.Y >= 0 && p.X <= width && p.Y <= height; };
    return fits(LT) && fits(RT) && fits(LB) && fits(RB) && fits(Client.TopLeft()) && fits(Client.BottomRight());
  }

  friend constexpr bool operator==(const TspSkinSlices&, const TspSkinSlices&) = default;
};

// Which parts stretch (rather than tile) and whether the middle is drawn at all.
struct TspSkinStretch {
  bool DrawClient = true;
  bool Left = true, Top = true, Right = true, Bottom = true, Client = true;
  TspStretchType Type = spstFull;
};
