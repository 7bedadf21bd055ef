// SPDX-License-Identifier: MIT
// Forms are laid out in pixels at 96 dots per inch, and keep that geometry whatever fonts the
// system has: a font shorter or narrower than the layout's own shrinks nothing. On a screen of
// another resolution Qt usually scales the whole window itself and reports 96; where it does not,
// each form is scaled once, at creation, by the screen's dots per inch / 96: positions, sizes and
// font heights alike. Across, a font wider than the layout's own takes more: positions and widths
// are scaled by a larger ratio where a label's text needs it to fit. Font heights are stored as
// the dynamic property "FontHeight" in pixels (negative: the character height, as the layouts
// give them).
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>

class QWidget;

namespace quarnel::ui {

inline constexpr int kReferenceDotsPerInch = 96;

// Where the layouts' Windows font families are missing, asks for the metric-compatible sans
// serif families that systems commonly have, rather than whatever the system's default is: a
// wider default would cut the texts of labels that do not size themselves.
void UseFormFontSubstitutes();

// value * numerator / denominator, rounded half away from zero.
int MulDiv(int value, int numerator, int denominator);

// The logical dots per inch of the screen the widget shows on, in whole dots.
int DotsPerInch(const QWidget& widget);

// Applies the stored font heights multiplied by dotsPerInch / 96 to the form and its widgets,
// multiplies every widget's vertical position and height and the form's height by the same ratio,
// and horizontal positions and widths by the least ratio, no smaller, at which every label's text
// fits the room the layout gives it (its width, or up to its parent's right edge for a label
// marked "AutoSize"), then fits labels marked "AutoSize" to their text.
void ScaleForm(QWidget* form, int dotsPerInch);

// ScaleForm for the screen the form shows on, with its substitutes in force; returns the dots per
// inch it scaled for.
int ScaleFormForItsScreen(QWidget* form);

// Where a window of the given outer size goes when centred on the screen: the top left corner of
// ((screen width - width) div 2, (screen height - height) div 2), never negative.
QPoint CenteredPosition(const QRect& screen, QSize outer);

} // namespace quarnel::ui
