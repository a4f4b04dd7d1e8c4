// The VAES lanes of one register width, written once for rijndael_vaes.cpp, which includes this file
// inside the namespace and under the target of each width it compiles; not a header for anyone else.
//
// The including code defines, before the include: V, the register type; Blocks, the blocks in one
// register; Load, Store, Xor, Broadcast (a round key to every lane), Enc, EncLast, Dec, DecLast; and
// Shifted(Chain, In), the register of the blocks before the first Blocks blocks of In, Chain standing
// before the first. Rows and RowKey come from rijndael_vaes.cpp.

constexpr std::size_t Lanes = 8;

template <int R>
struct Keys {
    V k[R + 1];
    explicit Keys(Rows K) {
        for (int r = 0; r <= R; ++r) k[r] = Broadcast(RowKey(K, r));
    }
};

template <bool Decrypting, int R, std::size_t N>
inline void Rounds(const Keys<R>& K, V (&x)[N]) {
    if constexpr (Decrypting) {
        for (std::size_t b = 0; b < N; ++b) x[b] = Xor(x[b], K.k[R]);
#pragma GCC unroll 16
        for (int r = R - 1; r >= 1; --r)
            for (std::size_t b = 0; b < N; ++b) x[b] = Dec(x[b], K.k[r]);
        for (std::size_t b = 0; b < N; ++b) x[b] = DecLast(x[b], K.k[0]);
    } else {
        for (std::size_t b = 0; b < N; ++b) x[b] = Xor(x[b], K.k[0]);
#pragma GCC unroll 16
        for (int r = 1; r < R; ++r)
            for (std::size_t b = 0; b < N; ++b) x[b] = Enc(x[b], K.k[r]);
        for (std::size_t b = 0; b < N; ++b) x[b] = EncLast(x[b], K.k[R]);
    }
}

// Whole registers of blocks; returns how many blocks were done.
template <bool Decrypting, int R>
std::size_t Ecb(const Keys<R>& K, const uint8_t* In, uint8_t* Out, std::size_t Count) {
    std::size_t Done = 0;
    for (; Count - Done >= Lanes * Blocks; Done += Lanes * Blocks) {
        V x[Lanes];
        for (std::size_t b = 0; b < Lanes; ++b) x[b] = Load(In + 16 * (Done + Blocks * b));
        Rounds<Decrypting>(K, x);
        for (std::size_t b = 0; b < Lanes; ++b) Store(Out + 16 * (Done + Blocks * b), x[b]);
    }
    for (; Count - Done >= Blocks; Done += Blocks) {
        V x[1] = {Load(In + 16 * Done)};
        Rounds<Decrypting>(K, x);
        Store(Out + 16 * Done, x[0]);
    }
    return Done;
}

// As the AES-NI path: the ciphertext before each block is read again from In after the rounds,
// from the last register down, so In may be Out. Returns the blocks done; Chain is their last.
template <int R>
std::size_t DecryptChain(const Keys<R>& K, const uint8_t* In, uint8_t* Out, std::size_t Count,
                         uint8_t* Chain) {
    std::size_t Done = 0;
    __m128i Prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Chain));
    const auto Run = [&](auto Width) {
        constexpr std::size_t N = decltype(Width)::value;
        const uint8_t* p = In + 16 * Done;
        uint8_t* q = Out + 16 * Done;
        V x[N];
        for (std::size_t b = 0; b < N; ++b) x[b] = Load(p + 16 * Blocks * b);
        Rounds<true>(K, x);
        const __m128i Next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * (Blocks * N - 1)));
        for (std::size_t b = N - 1; b > 0; --b)
            Store(q + 16 * Blocks * b, Xor(x[b], Load(p + 16 * (Blocks * b - 1))));
        Store(q, Xor(x[0], Shifted(Prev, p)));
        Prev = Next;
        Done += Blocks * N;
    };
    while (Count - Done >= Lanes * Blocks) Run(std::integral_constant<std::size_t, Lanes>{});
    while (Count - Done >= Blocks) Run(std::integral_constant<std::size_t, 1>{});
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Chain), Prev);
    return Done;
}

void EcbWith(bool Decrypting, const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out,
             std::size_t Count) {
    std::size_t Done = 0;
    WithRounds(Core.numrounds, [&](auto R) {
        if (Decrypting)
            Done = Ecb<true>(Keys<R>(Core.drk), In, Out, Count);
        else
            Done = Ecb<false>(Keys<R>(Core.rk), In, Out, Count);
    });
    if (Done == Count) return;
    if (Decrypting)
        rijndael::aesni::Decrypt(Core, In + 16 * Done, Out + 16 * Done, Count - Done);
    else
        rijndael::aesni::Encrypt(Core, In + 16 * Done, Out + 16 * Done, Count - Done);
}

void Encrypt(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count) {
    EcbWith(false, Core, In, Out, Count);
}
void Decrypt(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count) {
    EcbWith(true, Core, In, Out, Count);
}
void DecryptCBC(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count,
                uint8_t* Chain) {
    std::size_t Done = 0;
    WithRounds(Core.numrounds,
               [&](auto R) { Done = DecryptChain(Keys<R>(Core.drk), In, Out, Count, Chain); });
    if (Done < Count) rijndael::aesni::DecryptCBC(Core, In + 16 * Done, Out + 16 * Done, Count - Done, Chain);
}
