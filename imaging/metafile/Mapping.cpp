/*
 * Maps logical coordinates to target pixels through the world transform, then the map mode's
 * page-to-device scale and offset, then toTarget_. PageToDevice rebuilds the page step from the
 * mapping on each call, so mapping changes apply at once, and LengthScale and HeightScale take
 * their factors from the same chain.
 */
#include "imaging/metafile/Mapping.h"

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
    // A zero window extent gives scale 1 instead of a division by zero.
    return window == 0 ? 1 : viewport / window;
}

} // namespace

TXForm TXForm::Then(const TXForm& next) const {
    // The product this × next with Dx, Dy as the third row, so the result applies this transform
    // first and next after it.
    return {M11 * next.M11 + M12 * next.M21,         M11 * next.M12 + M12 * next.M22,
            M21 * next.M11 + M22 * next.M21,         M21 * next.M12 + M22 * next.M22,
            Dx * next.M11 + Dy * next.M21 + next.Dx, Dx * next.M12 + Dy * next.M22 + next.Dy};
}

TAxisMap TCoordinateMapper::PageToDevice(const TMapping& mapping) const {
    double scaleX = 1;
    double scaleY = 1;
    if (const double units = UnitsPerMm(mapping.Mode); units != 0) {
        // The metric modes count y upwards.
        scaleX = pixelsPerMm_.X / units;
        // For example 4 pixels per mm in MM_LOMETRIC gives scales 0.4 and -0.4.
        scaleY = -pixelsPerMm_.Y / units;
    } else if (mapping.Mode == MM_ANISOTROPIC || mapping.Mode == MM_ISOTROPIC) {
        scaleX = Ratio(mapping.ViewportExt.X, mapping.WindowExt.X);
        scaleY = Ratio(mapping.ViewportExt.Y, mapping.WindowExt.Y);
        if (mapping.Mode == MM_ISOTROPIC) {
            // Isotropic keeps the smaller magnitude on both axes with each axis's own sign: 2 and
            // -3 become 2 and -2.
            const double common = std::min(std::abs(scaleX), std::abs(scaleY));
            scaleX = std::copysign(common, scaleX);
            scaleY = std::copysign(common, scaleY);
        }
    }
    // The offset sends the window origin onto the viewport origin; other modes keep scale 1.
    return {scaleX, scaleY, mapping.ViewportOrg.X - mapping.WindowOrg.X * scaleX,
            mapping.ViewportOrg.Y - mapping.WindowOrg.Y * scaleY};
}

TPointF TCoordinateMapper::Map(const TMapping& mapping, TPointF logical) const {
    return toTarget_.Apply(PageToDevice(mapping).Apply(mapping.World.Apply(logical)));
}

double TCoordinateMapper::LengthScale(const TMapping& mapping) const {
    const TAxisMap page = PageToDevice(mapping);
    const TXForm& w = mapping.World;
    const double sx = page.ScaleX * toTarget_.ScaleX;
    const double sy = page.ScaleY * toTarget_.ScaleY;
    // The square root of the absolute determinant is the geometric mean of the axis scales: an
    // identity world with sx 2 and sy -8 gives 4.
    const double determinant = (w.M11 * w.M22 - w.M12 * w.M21) * sx * sy;
    return std::sqrt(std::abs(determinant));
}

double TCoordinateMapper::HeightScale(const TMapping& mapping) const {
    // Maps a vertical unit step, so rotation and shear in the world transform count towards the
    // font height.
    const TPointF origin = Map(mapping, {0, 0});
    const TPointF up = Map(mapping, {0, 1});
    return std::hypot(up.X - origin.X, up.Y - origin.Y);
}

} // namespace quarnel::metafile
