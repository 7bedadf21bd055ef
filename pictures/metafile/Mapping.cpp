// SPDX-License-Identifier: MIT
#include "pictures/metafile/Mapping.h"

#include <algorithm>
#include <cmath>

namespace quarnel::metafile {
namespace {

// Logical units per millimetre of the metric map modes.
double UnitsPerMm(int mode) {
    switch (mode) {
    case MM_LOMETRIC:
        return 10;
    case MM_HIMETRIC:
        return 100;
    case MM_LOENGLISH:
        return 100 / 25.4;
    case MM_HIENGLISH:
        return 1000 / 25.4;
    case MM_TWIPS:
        return 1440 / 25.4;
    default:
        return 0;
    }
}

double Ratio(double viewport, double window) {
    return window == 0 ? 1 : viewport / window;
}

} // namespace

TXForm TXForm::Then(const TXForm& next) const {
    return {M11 * next.M11 + M12 * next.M21,         M11 * next.M12 + M12 * next.M22,
            M21 * next.M11 + M22 * next.M21,         M21 * next.M12 + M22 * next.M22,
            Dx * next.M11 + Dy * next.M21 + next.Dx, Dx * next.M12 + Dy * next.M22 + next.Dy};
}

TXForm TXForm::Inverse() const {
    const double determinant = M11 * M22 - M12 * M21;
    if (determinant == 0 || !std::isfinite(determinant)) {
        return {};
    }
    const double i11 = M22 / determinant;
    const double i12 = -M12 / determinant;
    const double i21 = -M21 / determinant;
    const double i22 = M11 / determinant;
    return {i11, i12, i21, i22, -(Dx * i11 + Dy * i21), -(Dx * i12 + Dy * i22)};
}

TAxisMap TCoordinateMapper::PageToDevice(const TMapping& mapping) const {
    double scaleX = 1;
    double scaleY = 1;
    if (const double units = UnitsPerMm(mapping.Mode); units != 0) {
        // The metric modes count y upwards.
        scaleX = pixelsPerMm_.X / units;
        scaleY = -pixelsPerMm_.Y / units;
    } else if (mapping.Mode == MM_ANISOTROPIC || mapping.Mode == MM_ISOTROPIC) {
        scaleX = Ratio(mapping.ViewportExt.X, mapping.WindowExt.X);
        scaleY = Ratio(mapping.ViewportExt.Y, mapping.WindowExt.Y);
        if (mapping.Mode == MM_ISOTROPIC) {
            const double common = std::min(std::abs(scaleX), std::abs(scaleY));
            scaleX = std::copysign(common, scaleX);
            scaleY = std::copysign(common, scaleY);
        }
    }
    return {scaleX, scaleY, mapping.ViewportOrg.X - mapping.WindowOrg.X * scaleX,
            mapping.ViewportOrg.Y - mapping.WindowOrg.Y * scaleY};
}

TXForm TCoordinateMapper::Transform(const TMapping& mapping) const {
    const TAxisMap page = PageToDevice(mapping);
    const TXForm pageForm{page.ScaleX, 0, 0, page.ScaleY, page.OffsetX, page.OffsetY};
    const TXForm targetForm{toTarget_.ScaleX, 0, 0, toTarget_.ScaleY, toTarget_.OffsetX,
                            toTarget_.OffsetY};
    return mapping.World.Then(pageForm).Then(targetForm);
}

double TCoordinateMapper::LengthScale(const TMapping& mapping) const {
    const TXForm t = Transform(mapping);
    return std::sqrt(std::abs(t.M11 * t.M22 - t.M12 * t.M21));
}

double TCoordinateMapper::HeightScale(const TMapping& mapping) const {
    const TXForm t = Transform(mapping);
    return std::hypot(t.M21, t.M22);
}

double TCoordinateMapper::WidthScale(const TMapping& mapping) const {
    const TXForm t = Transform(mapping);
    return std::hypot(t.M11, t.M12);
}

} // namespace quarnel::metafile
