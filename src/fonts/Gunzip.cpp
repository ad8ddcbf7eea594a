/*
 * Unpacks gzip data in memory, member after member, into one growing buffer. Gunzip runs zlib's
 * inflate through a fixed chunk, checks the total against the limit before each append, and throws
 * on damage, while Inflater ties zlib's state to the scope.
 */
#include "fonts/Gunzip.h"

#include "fonts/FontError.h"

// zlib
#include <zlib.h>

namespace zemlo {

namespace {

// The inflate stream, ended on every path out.
class Inflater {
public:
    Inflater() {
        // 16 + MAX_WBITS: a gzip header and trailer, not a bare zlib stream.
        ok_ = inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK;
    }
    ~Inflater() {
        if (ok_) {
            inflateEnd(&stream_);
        }
    }
    // A copy would end the same zlib state twice.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    [[nodiscard]] bool Ok() const { return ok_; }
    z_stream& Stream() { return stream_; }

private:
    // Zeroed because inflateInit2 reads the allocator fields, where null selects zlib's own.
    z_stream stream_{};
    bool ok_ = false;
};

} // namespace

bool IsGzip(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

std::vector<uint8_t> Gunzip(std::span<const uint8_t> bytes, const std::string& name,
                            std::size_t limit) {
    Inflater inflater;
    if (!inflater.Ok()) {
        throw FontError("Cannot unpack " + name + ": zlib would not start");
    }
    z_stream& stream = inflater.Stream();
    // zlib's field is not const, but inflate only reads the input.
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::vector<uint8_t> out;
    std::vector<uint8_t> chunk(std::size_t{64} << 10);
    for (;;) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR, meaning no progress was possible, throws here too.
        if (status != Z_OK && status != Z_STREAM_END) {
            throw FontError("Cannot unpack " + name + ": the gzip data is damaged" +
                            (stream.msg != nullptr ? std::string(" (") + stream.msg + ")" : ""));
        }
        const std::size_t got = chunk.size() - stream.avail_out;
        // Since out spans all members, the limit covers their sum; exactly the limit still passes.
        if (out.size() + got > limit) {
            throw FontError("Cannot unpack " + name + ": it unpacks to more than " +
                            std::to_string(limit >> 20) + " MiB, far more than any font");
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        if (status == Z_STREAM_END) {
            const std::span<const uint8_t> rest(stream.next_in, stream.avail_in);
            if (!IsGzip(rest)) {
                return out; // the end, or padding after it as gzip itself ignores
            }
            // Another gzip member follows, as gzip itself allows.
            if (inflateReset(&stream) != Z_OK) {
                throw FontError("Cannot unpack " + name + ": the gzip data is damaged");
            }
        } else if (got == 0 && stream.avail_in == 0) {
            // The input is used up and this call gave nothing, so the stream cannot reach its end.
            throw FontError("Cannot unpack " + name + ": the gzip data ends too early");
        }
    }
}

} // namespace zemlo
