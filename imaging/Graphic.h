// SPDX-License-Identifier: MIT
// The root of every kind of picture a Picture can hold.
#pragma once

#include "imaging/Types.h"

#include <functional>
#include <memory>
#include <string>

namespace quarnel {

class Canvas;
class TGraphic;
class TStream;

// A graphic class as a value: the format registry holds classes, not objects.
struct TGraphicClass {
    const char* Name;
    const TGraphicClass* Parent;
    std::unique_ptr<TGraphic> (*Create)();

    bool InheritsFrom(const TGraphicClass& other) const {
        for (const TGraphicClass* c = this; c != nullptr; c = c->Parent) {
            if (c == &other) {
                return true;
            }
        }
        return false;
    }
};

template <class T> std::unique_ptr<TGraphic> CreateGraphic() {
    return std::make_unique<T>();
}

// Declares the class value of a graphic class; define it with QUARNEL_DEFINE_GRAPHIC_CLASS.
#define QUARNEL_GRAPHIC_CLASS                                                                      \
public:                                                                                            \
    static const ::quarnel::TGraphicClass Class;                                                   \
    const ::quarnel::TGraphicClass& ClassType() const override {                                   \
        return Class;                                                                              \
    }

#define QUARNEL_DEFINE_GRAPHIC_CLASS(Type, ParentClass)                                            \
    constinit const ::quarnel::TGraphicClass Type::Class = {#Type, ParentClass,                    \
                                                            &::quarnel::CreateGraphic<Type>}

class TGraphic {
public:
    static const TGraphicClass Class;

    TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;
    virtual ~TGraphic() = default;

    virtual const TGraphicClass& ClassType() const = 0;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }

    // Opens the file read-only, reads it with LoadFromStream and closes it again in every case.
    virtual void LoadFromFile(const std::string& fileName);
    // Reads from the stream's position to its end. On failure the graphic keeps what it held.
    virtual void LoadFromStream(TStream& stream) = 0;

    virtual void Draw(Canvas& canvas, const TRect& rect) = 0;

    // Takes the picture of another graphic of a kind this class accepts; throws otherwise.
    virtual void Assign(const TGraphic& source) = 0;

    void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

protected:
    void Changed() const {
        if (onChange_) {
            onChange_();
        }
    }

private:
    std::function<void()> onChange_;
};

} // namespace quarnel
