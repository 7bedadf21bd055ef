// SPDX-License-Identifier: MIT
// The process-wide registry of picture file formats: extension, description, graphic class.
#pragma once

#include "imaging/Graphic.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

struct TFileFormat {
    std::string Extension; // lower case, no dot
    std::string Description;
    const TGraphicClass* GraphicClass;
};

class TFileFormatsList {
public:
    // Created on first use, holding all 34 formats in registration order.
    static TFileFormatsList& Instance();

    void Add(std::string_view extension, std::string_view description,
             const TGraphicClass& graphicClass);
    // The newest row whose extension equals the lower-cased one, or null.
    const TGraphicClass* FindExt(std::string_view extension) const;
    // Removes the rows of the class and of its subclasses.
    void Remove(const TGraphicClass& graphicClass);

    const std::vector<TFileFormat>& Rows() const { return rows_; }

private:
    TFileFormatsList();
    std::vector<TFileFormat> rows_;
};

} // namespace quarnel
