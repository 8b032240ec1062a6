/*
 * Makes the random values behind tickets and player ids, and hashes and compares digests. The two
 * New functions draw bytes from RandomBytes and spell them out through Hex; nothing here keeps
 * state between calls.
 */
#include "server/secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace backend {

namespace {

// The loop variable is unsigned so that a byte of 0x80 or more cannot give a negative index: 0xAF
// picks digits[10] and digits[15].
std::string Hex(std::string_view bytes, const char* digits) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

}  // namespace

std::string RandomBytes(size_t bytes) {
    std::string buffer(bytes, '\0');
    size_t filled = 0;
    while (filled < bytes) {
        // getrandom may deliver fewer bytes than asked, so each round asks only for the rest and
        // writes behind what is already filled.
        const ssize_t got = getrandom(buffer.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("the system's random generator failed");
        }
        filled += static_cast<size_t>(got);
    }
    return buffer;
}

std::string NewSessionTicket() {
    return Hex(RandomBytes(32), "0123456789abcdef");
}

std::string NewPlayerId() {
    return Hex(RandomBytes(8), "0123456789ABCDEF");
}

bool LooksLikeTicket(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

Digest Sha256(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Digest(reinterpret_cast<const char*>(digest), size);
}

bool SameDigest(std::string_view a, std::string_view b) {
    // The sizes must match first, because CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace backend
