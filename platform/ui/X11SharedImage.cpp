// X11SharedImage.cpp: showing a window's pixels through memory shared with the X server.
#include "X11SharedImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace krd::ui::x11 {
namespace {

/// The screen keeps a pixel as Cairo's image surfaces do: 24 bits of colour in 32, least
/// significant byte first, red, green and blue where Cairo has them.
bool SameLayoutAsCairo(xcb_connection_t* connection, xcb_screen_t* screen,
                       xcb_visualtype_t* visual) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || screen->root_depth != 24 ||
        visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == 24)
            return formats.data->bits_per_pixel == 32;
    return false;
}

bool ServerHasSharedMemory(xcb_connection_t* connection) {
    xcb_shm_query_version_reply_t* reply =
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    const bool present = reply != nullptr;
    std::free(reply);
    return present;
}

} // namespace

SharedImage::SharedImage(xcb_connection_t* connection, xcb_screen_t* screen,
                         xcb_visualtype_t* visual)
    : m_connection(connection), m_screen(screen) {
    if (!SameLayoutAsCairo(connection, screen, visual) || !ServerHasSharedMemory(connection))
        return;
    m_gc = xcb_generate_id(connection);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection, m_gc, screen->root, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    m_usable = true;
}

SharedImage::~SharedImage() {
    Release();
    if (m_gc != 0)
        xcb_free_gc(m_connection, m_gc);
}

void SharedImage::AwaitServer() {
    if (!m_serverReading)
        return;
    // The server handles requests in order: once it answers this one, it has read the segment.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    m_serverReading = false;
}

void SharedImage::Release() {
    if (m_memory == nullptr)
        return;
    AwaitServer();
    xcb_shm_detach(m_connection, m_segment);
    xcb_flush(m_connection);
    ::shmdt(m_memory);
    m_memory = nullptr;
    m_size = 0;
}

bool SharedImage::Reserve(std::size_t bytes) {
    if (bytes <= m_size)
        return true;
    Release();
    const int id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* memory = ::shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        ::shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    m_segment = xcb_generate_id(m_connection);
    xcb_generic_error_t* error =
        xcb_request_check(m_connection, xcb_shm_attach_checked(m_connection, m_segment,
                                                               static_cast<std::uint32_t>(id), 1));
    // Marked for removal now: the segment goes when both sides have let go of it, even when the
    // program ends abruptly.
    ::shmctl(id, IPC_RMID, nullptr);
    if (error != nullptr) {
        // A server on another machine cannot reach our memory: never try again.
        std::free(error);
        ::shmdt(memory);
        m_usable = false;
        return false;
    }
    m_memory = memory;
    m_size = bytes;
    return true;
}

bool SharedImage::Put(xcb_window_t window, SIZE windowSize, cairo_surface_t* surface,
                      const RECT& area, POINT origin) {
    if (!m_usable || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return false;
    // The part in the X window's coordinates, within the window and the surface.
    const int surfaceWidth = cairo_image_surface_get_width(surface);
    const int surfaceHeight = cairo_image_surface_get_height(surface);
    const LONG left = std::max<LONG>({area.left, origin.x, 0});
    const LONG top = std::max<LONG>({area.top, origin.y, 0});
    const LONG right = std::min<LONG>({area.right, origin.x + windowSize.cx, surfaceWidth});
    const LONG bottom = std::min<LONG>({area.bottom, origin.y + windowSize.cy, surfaceHeight});
    if (left >= right || top >= bottom)
        return true; // nothing of it shows
    const int width = right - left;
    const int height = bottom - top;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (!Reserve(rowBytes * height))
        return false;
    AwaitServer();
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto* out = static_cast<unsigned char*>(m_memory);
    for (int y = 0; y < height; ++y)
        std::memcpy(out + rowBytes * y,
                    data + static_cast<std::size_t>(top + y) * stride + left * 4, rowBytes);
    xcb_shm_put_image(m_connection, window, m_gc, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), 0, 0, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height),
                      static_cast<std::int16_t>(left - origin.x),
                      static_cast<std::int16_t>(top - origin.y), m_screen->root_depth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_segment, 0);
    xcb_flush(m_connection);
    m_serverReading = true;
    return true;
}

} // namespace krd::ui::x11
