#include "games/cambio_escena.hpp"

#include "games/registry.hpp"

#include "velmora_url.hpp"

#include <cstddef>

namespace quince {
namespace {

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A host name as DNS writes it: dot-separated labels of letters, digits and
// hyphens, none empty and none starting or ending with a hyphen. An IPv4
// address passes too; an IPv6 literal does not, as its brackets are refused.
bool isHostName(std::string_view host) {
    if (host.empty() || host.size() > 253)
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (const char c : label) {
            if (!isLetterOrDigit(c) && c != '-')
                return false;
        }
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

bool isPort(std::string_view port) {
    if (port.empty() || port.size() > 5)
        return false;
    unsigned value = 0;
    for (const char c : port) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

// What may follow the host: the characters a URL may hold unescaped, less those
// that mean something to a shell, in case the desktop's opener, often a shell
// script, ever lets a shell read the address unquoted. Refused: ! (history), $ and ` (expansion),
// & ; | (lists and pipes), ( ) (subshells), ' (quoting), * [ ] (globs), besides
// the space, the quote, the backslash, < > { } and every control and non-ASCII
// byte, which are not URL characters at all. Kept: ? starts the query that a
// store page needs; as a glob it could only match a folder named "https:" and
// never runs anything. # and ~ mean something only at the start of a word, and
// the word starts with "https". Anything else can be written as %XX.
bool isPathQueryOrFragment(std::string_view rest) {
    bool inFragment = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '%') {
            if (i + 2 >= rest.size() || !isHexDigit(rest[i + 1]) || !isHexDigit(rest[i + 2]))
                return false;
            i += 2;
        } else if (c == '#') {
            if (inFragment)
                return false; // a fragment holds no second #
            inFragment = true;
        } else if (!isLetterOrDigit(c) &&
                   std::string_view("-._~:/?@=+,").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

} // namespace

bool isSafeStoreAddress(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    if (!address.starts_with(scheme))
        return false;
    const std::string_view rest = address.substr(scheme.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A user name before the host is refused with the rest, as '@' is no host
    // character: "https://store.example@elsewhere.example/" goes to
    // elsewhere.example while reading as the store.
    const std::size_t colon = authority.find(':');
    if (!isHostName(authority.substr(0, colon)))
        return false;
    if (colon != std::string_view::npos && !isPort(authority.substr(colon + 1)))
        return false;
    return isPathQueryOrFragment(rest.substr(authority.size()));
}

std::string defaultStoreAddress() {
    return generated::velmoraUrl;
}

CambioEscena& makeCambioEscena(Scene& scene, Navigator& navigator) {
    return scene.keep<CambioEscena>(navigator);
}

void CambioEscena::Velmora() {
    if (isSafeStoreAddress(URL))
        navigator_.openUrl(URL);
}

void CambioEscena::open(std::string_view operation) {
    if (operation == "Velmora")
        Velmora();
    else if (const GameEntry* game = findOperation(operation))
        navigator_.loadScene(game->scene);
}

bool CambioEscena::knows(std::string_view operation) {
    return operation == "Velmora" || findOperation(operation) != nullptr;
}

} // namespace quince
