// SPDX-License-Identifier: MIT
// Where a metafile's logical coordinates land on the target: world transform, then the map mode
// with its window and viewport, then the fixed step from the recording device to the target.
#pragma once

#include "imaging/Types.h"

namespace quarnel::metafile {

enum MapMode : int {
    MM_TEXT = 1,
    MM_LOMETRIC = 2,
    MM_HIMETRIC = 3,
    MM_LOENGLISH = 4,
    MM_HIENGLISH = 5,
    MM_TWIPS = 6,
    MM_ISOTROPIC = 7,
    MM_ANISOTROPIC = 8,
};

// x' = x * M11 + y * M21 + Dx, y' = x * M12 + y * M22 + Dy
struct TXForm {
    double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;

    TPointF Apply(TPointF p) const {
        return {p.X * M11 + p.Y * M21 + Dx, p.X * M12 + p.Y * M22 + Dy};
    }
    // This transform followed by next.
    TXForm Then(const TXForm& next) const;
    // The transform that undoes this one; the identity when there is none.
    TXForm Inverse() const;
};

// Scale and offset per axis.
struct TAxisMap {
    double ScaleX = 1, ScaleY = 1, OffsetX = 0, OffsetY = 0;
    TPointF Apply(TPointF p) const { return {p.X * ScaleX + OffsetX, p.Y * ScaleY + OffsetY}; }
};

// The part of the mapping that a metafile's records change (and SaveDC keeps).
struct TMapping {
    int Mode = MM_TEXT;
    TPointF WindowOrg{0, 0};
    TPointF WindowExt{1, 1};
    TPointF ViewportOrg{0, 0};
    TPointF ViewportExt{1, 1};
    TXForm World;
};

class TCoordinateMapper {
public:
    // pixelsPerMm: the recording device's resolution, for the metric map modes. toTarget: from
    // that device's pixels to the target's.
    TCoordinateMapper(TPointF pixelsPerMm, TAxisMap toTarget)
        : pixelsPerMm_(pixelsPerMm), toTarget_(toTarget) {}

    TPointF Map(const TMapping& mapping, TPointF logical) const {
        return Transform(mapping).Apply(logical);
    }
    // The whole way from logical coordinates to the target's pixels.
    TXForm Transform(const TMapping& mapping) const;
    // From the recording device's pixels to the target's.
    TPointF ToTarget(TPointF device) const { return toTarget_.Apply(device); }
    // How many target pixels one logical unit spans: in any direction on average (for pen
    // widths), along x (for text advances) and along y (for font heights).
    double LengthScale(const TMapping& mapping) const;
    double WidthScale(const TMapping& mapping) const;
    double HeightScale(const TMapping& mapping) const;

private:
    // Page (after the world transform) to device pixels.
    TAxisMap PageToDevice(const TMapping& mapping) const;

    TPointF pixelsPerMm_;
    TAxisMap toTarget_;
};

} // namespace quarnel::metafile
