#pragma once

#include <cstdint>

// What the page's JavaScript does for the C++ side (bridge.js): drawing on the
// canvas, in its pixels, the browser's local storage, and the searches' worker. Colours are packed
// as 0xRRGGBBAA.
extern "C" {
void quince_clear(std::uint32_t rgba);
void quince_rect(float x, float y, float w, float h, std::uint32_t rgba);
void quince_rounded(float x, float y, float w, float h, float radius, std::uint32_t rgba);
void quince_disc(float x, float y, float w, float h, std::uint32_t rgba);
void quince_ring(float x, float y, float w, float h, float stroke, std::uint32_t rgba);
void quince_cross(float x, float y, float w, float h, float stroke, std::uint32_t rgba);
void quince_line(float x0, float y0, float x1, float y1, float stroke, std::uint32_t rgba);
// Draws `text` in the box (wrapped to its width when `wrap`) and gives the
// width of its widest line in pixels.
float quince_text(const char* text, float x, float y, float w, float h, float pixelSize, int align,
                  int bold, int top, std::uint32_t rgba, int wrap);
void quince_image(const char* picture, float x, float y, float w, float h, std::uint32_t rgba);
void quince_clip(float x, float y, float w, float h);
void quince_unclip();
void quince_open_url(const char* address);
// Hands on the page's address with `fragment` as its own: the phone's share
// sheet where there is one, else the clipboard, and where those fail the
// address bar, for the player to copy. What became of it comes later, as a
// note (quince_tell).
void quince_share_link(const char* fragment);

// The sample rate of the page's sound, or 0 while it may not sound (no tap
// yet, or no Web Audio).
int quince_audio_rate();
// Plays `count` mono samples at `rate`, cutting the sound before it.
void quince_play_sound(const float* samples, int count, int rate);
// At most the first `length` characters of the text (all of it when
// `length` is negative); null when there is no such text. The caller frees
// what it is given.
char* quince_store_read_start(const char* key, int length);
int quince_store_write(const char* key, const char* text);
void quince_store_remove(const char* key);
void quince_warn(const char* message);

// The searches' worker (page.js): posts a request to it under a number, or
// ends the search it is on. Its answer comes back through quince_search_done.
void quince_search_post(int id, const char* request);
void quince_search_stop();
}
