/*
 * Shuffles a 256-entry permutation under the key, then keeps shuffling it while XORing the data,
 * so rc4_setup must run before rc4_crypt and again whenever the stream has to restart.
 */
#include "DOD/COS/Crypt/RC4.h"

namespace Corvanta {
namespace DOD {
namespace COS {

void rc4_setup(rc4_state* state, const std::uint8_t* key, std::size_t keyLength)
{
    state->i = state->j = 0;
    for (int k = 0; k < 256; ++k)
        state->s[k] = k;
    if (keyLength == 0)
        return; // no key: leave the identity permutation rather than divide by zero
    int index = 0;
    for (int k = 0; k < 256; ++k) {
        // A short key repeats: with 5 bytes, k = 7 uses key[2].
        index = (index + state->s[k] + key[std::size_t(k) % keyLength]) & 0xff;
        const int t = state->s[k];
        state->s[k] = state->s[index];
        state->s[index] = t;
    }
}

void rc4_crypt(rc4_state* state, std::uint8_t* bytes, std::size_t length)
{
    int i = state->i, j = state->j;
    int* s = state->s;
    for (std::size_t k = 0; k < length; ++k) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        const int t = s[i];
        s[i] = s[j];
        s[j] = t;
        // The stream byte is looked up after the swap; both sides must keep that order.
        bytes[k] ^= std::uint8_t(s[(s[i] + s[j]) & 0xff]);
    }
    state->i = i;
    state->j = j;
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
