// SPDX-License-Identifier: MIT
// Playing the EMF+ records that ride in an enhanced metafile's comments. From the EMF+ header to
// its end-of-file record the EMF+ records draw, and the GDI records beside them, which only stand
// for the same picture, are passed over; GetDC hands the drawing to the GDI records that follow,
// until the next EMF+ record.
#pragma once

#include "imaging/Canvas.h"
#include "pictures/metafile/EmfPlusObjects.h"
#include "pictures/metafile/Mapping.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace quarnel::metafile {

class TEmfPlusPlayer {
public:
    // mapper: from the recording device's pixels to the target's.
    TEmfPlusPlayer(Canvas& canvas, const TCoordinateMapper& mapper);
    ~TEmfPlusPlayer();
    TEmfPlusPlayer(const TEmfPlusPlayer&) = delete;
    TEmfPlusPlayer& operator=(const TEmfPlusPlayer&) = delete;

    // The EMF+ records of one comment, after its "EMF+" mark. Unknown types are counted in
    // skipped by their number.
    void Play(std::span<const std::uint8_t> records, std::map<std::uint32_t, std::size_t>* skipped);
    // Whether the GDI records met now stand for EMF+ ones and are to be passed over.
    bool HidesGdi() const { return active_ && !gdiDrawing_; }

private:
    using Handler = void (TEmfPlusPlayer::*)(std::uint16_t flags, ByteReader& reader);
    // The record's handler in the table of records played; null for the others.
    static Handler HandlerOf(std::uint16_t type);

    struct TSavedState {
        std::uint32_t Id;
        TXForm World;
        std::uint32_t PageUnit;
        double PageScale;
    };

    // One record: false when its type is not played.
    bool Record(std::uint16_t type, std::uint16_t flags, ByteReader& reader);

    void Header(std::uint16_t flags, ByteReader& reader);
    void EndOfFile(std::uint16_t flags, ByteReader& reader);
    void GetDC(std::uint16_t flags, ByteReader& reader);
    void Object(std::uint16_t flags, ByteReader& reader);
    // Makes the object gathered from parts so far.
    void FinishPending();
    void Clear(std::uint16_t flags, ByteReader& reader);
    void FillRects(std::uint16_t flags, ByteReader& reader);
    void DrawRects(std::uint16_t flags, ByteReader& reader);
    void FillPolygon(std::uint16_t flags, ByteReader& reader);
    void DrawLines(std::uint16_t flags, ByteReader& reader);
    void FillEllipse(std::uint16_t flags, ByteReader& reader);
    void DrawEllipse(std::uint16_t flags, ByteReader& reader);
    void FillPie(std::uint16_t flags, ByteReader& reader);
    void DrawPie(std::uint16_t flags, ByteReader& reader);
    void DrawArc(std::uint16_t flags, ByteReader& reader);
    void FillRegion(std::uint16_t flags, ByteReader& reader);
    void FillPath(std::uint16_t flags, ByteReader& reader);
    void DrawPath(std::uint16_t flags, ByteReader& reader);
    void DrawBeziers(std::uint16_t flags, ByteReader& reader);
    void FillClosedCurve(std::uint16_t flags, ByteReader& reader);
    void DrawClosedCurve(std::uint16_t flags, ByteReader& reader);
    void DrawCurve(std::uint16_t flags, ByteReader& reader);
    void DrawImage(std::uint16_t flags, ByteReader& reader);
    void DrawImagePoints(std::uint16_t flags, ByteReader& reader);
    void DrawString(std::uint16_t flags, ByteReader& reader);
    void DrawDriverString(std::uint16_t flags, ByteReader& reader);
    void Save(std::uint16_t flags, ByteReader& reader);
    void Restore(std::uint16_t flags, ByteReader& reader);
    void BeginContainer(std::uint16_t flags, ByteReader& reader);
    void SetWorldTransform(std::uint16_t flags, ByteReader& reader);
    void ResetWorldTransform(std::uint16_t flags, ByteReader& reader);
    void MultiplyWorldTransform(std::uint16_t flags, ByteReader& reader);
    void TranslateWorldTransform(std::uint16_t flags, ByteReader& reader);
    void ScaleWorldTransform(std::uint16_t flags, ByteReader& reader);
    void RotateWorldTransform(std::uint16_t flags, ByteReader& reader);
    void SetPageTransform(std::uint16_t flags, ByteReader& reader);
    void ResetClip(std::uint16_t flags, ByteReader& reader);
    void SetClipRect(std::uint16_t flags, ByteReader& reader);
    void SetClipPath(std::uint16_t flags, ByteReader& reader);
    void SetClipRegion(std::uint16_t flags, ByteReader& reader);
    void Ignore(std::uint16_t flags, ByteReader& reader);

    // From world units to the target's pixels.
    TXForm Transform() const;
    // Target pixels per unit of the given kind; world units go through the transform.
    double UnitScale(std::uint32_t unit) const;
    TPath Map(const TPath& world) const;
    // The object of the given number when it is of type T.
    template <class T> const T* Find(std::uint32_t id) const;
    // A fill record's brush: a colour of its own when the flags say so, else an object.
    std::optional<TPlusBrush> BrushOf(std::uint16_t flags, std::uint32_t id) const;
    void Fill(const TPath& world, const TPlusBrush& brush);
    void FillDevice(const TPath& device, const TPlusBrush& brush);
    void FillPathGradient(const TPath& device, const TPathGradient& gradient);
    void Stroke(const TPath& world, std::uint32_t penId);
    void Clip(const TPath& world, std::uint32_t mode);
    void ClipRegion(const TRegionNode& node, std::uint32_t mode);
    void FillRegionNode(const TRegionNode& node, const TPlusBrush& brush);
    // The font, turned as the transform turns, and the brush's colour set on the canvas;
    // nothing for a font too small to see.
    std::optional<TFont> SelectFont(const TPlusFont& plus, const TXForm& turn,
                                    const TPlusBrush& brush);
    void PushState(std::uint32_t id);
    void PopState(std::uint32_t id);
    void Bitmap(const TPlusImage& image, const TBox& source, TPointF topLeft, TPointF topRight,
                TPointF bottomLeft);

    Canvas& canvas_;
    const TCoordinateMapper& mapper_;
    bool active_ = false;
    bool gdiDrawing_ = false;
    double dpiX_ = 96, dpiY_ = 96;
    TXForm world_;
    std::uint32_t pageUnit_ = 2; // UnitPixel
    double pageScale_ = 1;
    std::vector<TSavedState> saved_;
    std::array<TPlusObject, 64> objects_;
    // An object whose data comes in several records, gathered until it is whole.
    struct TPending {
        std::uint8_t Id = 0;
        std::uint32_t Type = 0;
        std::uint32_t Total = 0;
        std::vector<std::uint8_t> Data;
    };
    std::optional<TPending> pending_;
};

} // namespace quarnel::metafile
