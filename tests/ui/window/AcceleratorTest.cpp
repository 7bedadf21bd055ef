// SPDX-License-Identifier: MIT
// Automatic accelerators within one menu level.
#include "ui/window/MenuPresentation.h"

#include <gtest/gtest.h>

using namespace quarnel::ui;

namespace {

struct AcceleratorCase {
    const char* Name;
    QStringList Captions;
    QStringList Expected;
};

std::ostream& operator<<(std::ostream& out, const AcceleratorCase& c) {
    return out << c.Name;
}

class Accelerators : public ::testing::TestWithParam<AcceleratorCase> {};

TEST_P(Accelerators, AreAssignedPerLevel) {
    const AcceleratorCase& c = GetParam();
    EXPECT_EQ(AssignAccelerators(c.Captions), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, Accelerators,
    ::testing::Values(
        AcceleratorCase{"HelpMenuSecondItemTakesItsSecondLetter",
                        {"Ajuda Quarnel", "", "Acerca de..."},
                        {"&Ajuda Quarnel", "", "A&cerca de..."}},
        AcceleratorCase{"ExistingOnesAreKept",
                        {"&Abrir BMP", "&Guardar JPEG...", "", "&Sair"},
                        {"&Abrir BMP", "&Guardar JPEG...", "", "&Sair"}},
        AcceleratorCase{"ExistingOnesAreClaimedBeforeEarlierItemsChoose",
                        {"Abrir", "&Arquivo"},
                        {"A&brir", "&Arquivo"}},
        AcceleratorCase{"ClaimsIgnoreCase", {"abc", "&Ab"}, {"a&bc", "&Ab"}},
        AcceleratorCase{"DigitsCount", {"1 vez", "1 mais"}, {"&1 vez", "1 &mais"}},
        AcceleratorCase{"OnlyPlainLettersAndDigits", {"Édito", "ção"}, {"É&dito", "çã&o"}},
        AcceleratorCase{"DoubledAmpersandIsALiteral", {"&&Fish", "F&&X"}, {"&&&Fish", "F&&&X"}},
        AcceleratorCase{"NothingLeftToTake", {"A", "a", "-!"}, {"&A", "a", "-!"}}),
    [](const auto& row) { return std::string(row.param.Name); });

} // namespace
