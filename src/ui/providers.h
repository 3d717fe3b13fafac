#pragma once

#include "ui/provider_root.h"

#include <stdexcept>

class QWidget;

// Finds the state holders from any widget.
class Providers {
public:
    // The root of the nearest ProviderScope above `widget` (the widget itself included). Overlay
    // content looks through the widget its overlay was opened from; when that is gone, through the
    // scope of the overlay's window. Null when there is none.
    static ProviderRoot *of(QWidget *widget);

    // The holder of type T for `widget`; throws std::logic_error when no scope holds the widget.
    template <class T> static T &read(QWidget *widget) {
        ProviderRoot *root = of(widget);
        if (!root)
            throw std::logic_error("no ProviderScope above this widget");
        return root->read<T>();
    }
};
