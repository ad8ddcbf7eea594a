#pragma once

#include "views/Raster.h"

// Std
#include <cstdint>
#include <optional>
#include <string>

namespace zemlo {

// An image control as the views draw through it: a size and place in the window, and a raster
// created white at the control's size of the moment on the first request and never resized.
// The control shows the raster's top-left Width x Height pixels, unscaled.
class ImageControl {
public:
    virtual ~ImageControl() = default;

    [[nodiscard]] virtual int32_t Width() const = 0;
    [[nodiscard]] virtual int32_t Height() const = 0;
    [[nodiscard]] virtual int32_t Left() const = 0;
    [[nodiscard]] virtual int32_t Top() const = 0;
    virtual void SetWidth(int32_t width) = 0;
    virtual void SetHeight(int32_t height) = 0;
    virtual void SetLeft(int32_t left) = 0;
    virtual void SetTop(int32_t top) = 0;

    // The first call creates the raster; later calls return the same one.
    [[nodiscard]] Raster& raster() {
        if (!raster_) {
            raster_.emplace(Width(), Height());
        }
        RasterRequested();
        return *raster_;
    }
    [[nodiscard]] bool HasRaster() const { return raster_.has_value(); }

protected:
    // Hook for a widget to repaint after the views drew (they draw right after the request).
    virtual void RasterRequested() {}
    [[nodiscard]] const Raster* CurrentRaster() const { return raster_ ? &*raster_ : nullptr; }

private:
    std::optional<Raster> raster_;
};

// The control without a window, for tests and benchmarks.
class InMemoryImageControl : public ImageControl {
public:
    InMemoryImageControl(int32_t left, int32_t top, int32_t width, int32_t height)
        : left_(left), top_(top), width_(width), height_(height) {}

    [[nodiscard]] int32_t Width() const override { return width_; }
    [[nodiscard]] int32_t Height() const override { return height_; }
    [[nodiscard]] int32_t Left() const override { return left_; }
    [[nodiscard]] int32_t Top() const override { return top_; }
    void SetWidth(int32_t width) override { width_ = width; }
    void SetHeight(int32_t height) override { height_ = height; }
    void SetLeft(int32_t left) override { left_ = left; }
    void SetTop(int32_t top) override { top_ = top; }

private:
    int32_t left_;
    int32_t top_;
    int32_t width_;
    int32_t height_;
};

// Where a view writes a label's text.
class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void SetText(const std::string& text) = 0;
};

} // namespace zemlo
