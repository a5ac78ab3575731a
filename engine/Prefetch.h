// Pictures decoded ahead on a worker thread: the first screen's, while the
// window and GL start, so the first frame need not wait for their decode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Starts decoding these asset pictures on a thread of its own (the asset
// directory must be set). Calling it again adds to the pictures waiting.
void prefetchPictures(std::vector<std::string> names);
// Hands over the decoded pixels of a prefetched picture (premultiplied RGBA,
// as TextureCache::decode makes them), waiting for its decode if it is under
// way; false if it was not prefetched or could not be decoded (the caller
// then reads it itself). Each picture is handed over once.
bool takePrefetchedPicture(const std::string& name, int& w, int& h, std::vector<uint8_t>& rgba);
// Waits for the worker and forgets what was not taken (shutdown, tests).
void stopPrefetching();

}  // namespace engine
