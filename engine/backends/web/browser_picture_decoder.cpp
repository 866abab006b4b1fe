/*
 * Hands encoded pictures to the browser and holds the results until the game takes them. start()
 * opens an entry in m_out under a new ticket; the script then asks for room through
 * snug_web_picture_pixels and reports the end through snug_web_picture_done, which moves the entry
 * to m_arrived for takeArrived(). A ticket is wanted for as long as m_out holds it, so an answer
 * for any other is ignored.
 */
#include "engine/backends/web/browser_picture_decoder.hpp"

#include "engine/backends/web/picture_headers.hpp"

#include <emscripten/emscripten.h>
#include <utility>

extern "C" {
// browser_pictures.js: starts the browser's decode of `length` bytes at `bytes` (copied at once).
void snug_web_picture_start(std::uint32_t ticket, const std::uint8_t* bytes, std::size_t length);
}

namespace snug {
namespace {

BrowserPictureDecoder* g_decoder = nullptr;

} // namespace

BrowserPictureDecoder::BrowserPictureDecoder(DecodeBudget budget) : m_budget(budget) {
    g_decoder = this;
}

BrowserPictureDecoder::~BrowserPictureDecoder() {
    // A decoder built later has taken the pointer over; clearing it then would cut that one off
    // from its answers.
    if (g_decoder == this) {
        g_decoder = nullptr;
    }
}

bool BrowserPictureDecoder::accepts(std::span<const std::uint8_t> bytes) const {
    return isBrowserPicture(bytes);
}

AsyncPictureDecoder::Ticket BrowserPictureDecoder::start(std::span<const std::uint8_t> bytes) {
    // Tickets cross into JavaScript as 32-bit numbers; a page never comes near 2^32 decodes.
    const Ticket ticket = m_next++;
    // The entry goes in before the script is called, so an answer finds it however early it comes.
    m_out.emplace(ticket, DecodedImage{});
    snug_web_picture_start(static_cast<std::uint32_t>(ticket), bytes.data(), bytes.size());
    return ticket;
}

void BrowserPictureDecoder::cancel(Ticket ticket) {
    m_out.erase(ticket); // the browser's answer finds no room and is dropped
}

std::vector<AsyncPictureDecoder::Arrival> BrowserPictureDecoder::takeArrived() {
    return std::exchange(m_arrived, {});
}

std::uint8_t* BrowserPictureDecoder::pixelsFor(Ticket ticket, int width, int height) {
    const auto it = m_out.find(ticket);
    if (it == m_out.end() || width <= 0 || height <= 0 || width > m_budget.maxSide ||
        height > m_budget.maxSide) {
        return nullptr;
    }
    // The address handed out survives other tickets coming and going, as an unordered_map does not
    // move its elements; cancelling this ticket frees the pixels.
    it->second = {
        width, height,
        std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
    return it->second.rgba.data();
}

void BrowserPictureDecoder::done(Ticket ticket, bool ok) {
    const auto it = m_out.find(ticket);
    if (it == m_out.end()) {
        return;
    }
    Arrival arrival{ticket, {}};
    // Empty pixels mean that pixelsFor() was not called or refused the size, so the arrival
    // carries no image even with `ok` set.
    if (ok && !it->second.rgba.empty()) {
        arrival.result.image = std::move(it->second);
    }
    m_out.erase(it);
    m_arrived.push_back(std::move(arrival));
}

} // namespace snug

extern "C" {

EMSCRIPTEN_KEEPALIVE std::uint8_t* snug_web_picture_pixels(std::uint32_t ticket, int width, int height) {
    return snug::g_decoder ? snug::g_decoder->pixelsFor(ticket, width, height) : nullptr;
}

EMSCRIPTEN_KEEPALIVE void snug_web_picture_done(std::uint32_t ticket, int ok) {
    if (snug::g_decoder) {
        snug::g_decoder->done(ticket, ok != 0);
    }
}

} // extern "C"
