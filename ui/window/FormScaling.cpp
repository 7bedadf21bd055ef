// SPDX-License-Identifier: MIT
#include "ui/window/FormScaling.h"

#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

namespace quarnel::ui {

namespace {

QFont FontWithStoredHeight(const QWidget& widget, int dotsPerInch) {
    QFont font = widget.font();
    const int stored = std::abs(widget.property("FontHeight").toInt());
    font.setPixelSize(MulDiv(stored, dotsPerInch, kReferenceDotsPerInch));
    return font;
}

// A scaling ratio: numerator / denominator.
struct Ratio {
    int Numerator;
    int Denominator;

    int Of(int value) const { return MulDiv(value, Numerator, Denominator); }
    bool operator>(const Ratio& other) const {
        return static_cast<long long>(Numerator) * other.Denominator >
               static_cast<long long>(other.Numerator) * Denominator;
    }
};

QRect Scaled(const QRect& rect, Ratio across, Ratio down) {
    return {across.Of(rect.x()), down.Of(rect.y()), across.Of(rect.width()),
            down.Of(rect.height())};
}

// The least ratio across, at least the one down, at which every label's text fits the room the
// reference layout gives it: its own width, or up to its parent's right edge for a label that
// sizes itself. A font wider than the layout's own needs more room than its height gives.
Ratio AcrossRatio(const QWidget& form, Ratio down) {
    Ratio across = down;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        const int room = label->property("AutoSize").toBool()
                             ? label->parentWidget()->contentsRect().right() + 1 - label->x()
                             : label->width();
        const Ratio needed{label->sizeHint().width(), room};
        if (room > 0 && needed > across) {
            across = needed;
        }
    }
    return across;
}

} // namespace

void UseFormFontSubstitutes() {
    [[maybe_unused]] static const bool registered = [] {
        const QStringList sansSerif = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                       QStringLiteral("Nimbus Sans")};
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sansSerif);
        QFont::insertSubstitutions(QStringLiteral("Arial Black"), sansSerif);
        return true;
    }();
}

int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    const long long rounded =
        product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    return static_cast<int>(rounded);
}

int DotsPerInch(const QWidget& widget) {
    return qRound(widget.screen()->logicalDotsPerInchY());
}

void ScaleForm(QWidget* form, int dotsPerInch) {
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets.prepend(form);
    // Parents come before their children, so a widget without a height of its own inherits the
    // scaled font. A widget whose stored font is the one it already inherits keeps it: setting it
    // again would only send the same font through all its children once more.
    for (QWidget* widget : widgets) {
        if (widget->property("FontHeight").isValid()) {
            const QFont font = FontWithStoredHeight(*widget, dotsPerInch);
            if (font != widget->font()) {
                widget->setFont(font);
            }
        }
    }
    const Ratio down{dotsPerInch, kReferenceDotsPerInch};
    const Ratio across = AcrossRatio(*form, down);
    form->resize(Scaled(QRect(QPoint(), form->size()), across, down).size());
    for (QWidget* widget : widgets.mid(1)) {
        if (!widget->isWindow()) {
            // Positions count from the parent's client area, inside any border it draws.
            const QPoint client = widget->parentWidget()->contentsRect().topLeft();
            const QRect scaled = Scaled(widget->geometry().translated(-client), across, down);
            widget->setGeometry(scaled.translated(client));
        }
    }
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (label->property("AutoSize").toBool()) {
            label->resize(label->sizeHint());
        }
    }
}

int ScaleFormForItsScreen(QWidget* form) {
    UseFormFontSubstitutes();
    const int dotsPerInch = DotsPerInch(*form);
    ScaleForm(form, dotsPerInch);
    return dotsPerInch;
}

QPoint CenteredPosition(const QRect& screen, QSize outer) {
    return {screen.x() + std::max(0, (screen.width() - outer.width()) / 2),
            screen.y() + std::max(0, (screen.height() - outer.height()) / 2)};
}

} // namespace quarnel::ui
