// SPDX-License-Identifier: MIT
#include "ui/window/WindowManagerHints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace quarnel::ui {

namespace {

xcb_atom_t MotifHintsAtom(xcb_connection_t* connection) {
    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName),
                              nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

TMotifHints MotifHintsWithoutMove(const QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    TMotifHints hints;
    hints.Flags = TMotifHints::kFunctions | TMotifHints::kDecorations;
    hints.Decorations = TMotifHints::kDecorBorder;
    if (window.minimumSize() != window.maximumSize()) {
        hints.Functions |= TMotifHints::kFuncResize;
        hints.Decorations |= TMotifHints::kDecorResizeHandle;
    }
    if (flags.testFlag(Qt::WindowTitleHint)) {
        hints.Decorations |= TMotifHints::kDecorTitle;
    }
    if (flags.testFlag(Qt::WindowSystemMenuHint)) {
        hints.Decorations |= TMotifHints::kDecorMenu;
    }
    if (flags.testFlag(Qt::WindowMinimizeButtonHint)) {
        hints.Functions |= TMotifHints::kFuncMinimize;
        hints.Decorations |= TMotifHints::kDecorMinimize;
    }
    if (flags.testFlag(Qt::WindowMaximizeButtonHint)) {
        hints.Functions |= TMotifHints::kFuncMaximize;
        hints.Decorations |= TMotifHints::kDecorMaximize;
    }
    if (flags.testFlag(Qt::WindowCloseButtonHint)) {
        hints.Functions |= TMotifHints::kFuncClose;
    }
    return hints;
}

void OfferNoMove(QWidget& window) {
    // Other platforms may answer for X11 too (offscreen does, for its GLX), without the windows.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    const xcb_atom_t atom = MotifHintsAtom(connection);
    if (atom == XCB_ATOM_NONE) {
        return;
    }
    // Never winId(): it makes the window native by attribute, and with it every child of its
    // parent.
    const WId id = window.internalWinId();
    if (id == 0) {
        return;
    }
    const TMotifHints hints = MotifHintsWithoutMove(window);
    const std::uint32_t values[] = {hints.Flags, hints.Functions, hints.Decorations,
                                    hints.InputMode, hints.Status};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(id), atom,
                        atom, 32, std::size(values), values);
    xcb_flush(connection);
}

} // namespace quarnel::ui
