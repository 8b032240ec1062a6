#pragma once

#include <string>
#include <string_view>

namespace backend {

// 32 bytes of SHA-256; kept as a byte string so it binds straight into the store.
using Digest = std::string;

// `bytes` random bytes from the operating system's generator; throws when it fails, since
// a guessable ticket must never be handed out.
std::string RandomBytes(size_t bytes);

// A new session ticket: 256 random bits as 64 lower-case hex digits.
std::string NewSessionTicket();

// A new player id: 64 random bits as 16 upper-case hex digits.
std::string NewPlayerId();

// True when `text` has the form of a ticket (64 lower-case hex digits).
bool LooksLikeTicket(std::string_view text);

Digest Sha256(std::string_view data);

// Compares two digests in time that does not depend on where they differ.
bool SameDigest(std::string_view a, std::string_view b);

}  // namespace backend
