// Refusing bad picture files: time per refusal. Every refused kind must stay far below a
// decoder's appetite (under 1 s and 200 MB); the peak memory of a whole omr-read process per
// refused file is measured with /usr/bin/time, since preparing these files here takes memory
// of its own.

#include "ImageFileLoader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <zlib.h>

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString path(const char* name) {
    return folder().filePath(QLatin1String(name));
}

void writeFile(const QString& p, const QByteArray& bytes) {
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

QByteArray chunk(const char* type, const QByteArray& data) {
    QByteArray c;
    const quint32 n = quint32(data.size());
    for (int i = 3; i >= 0; --i)
        c += char((n >> (8 * i)) & 0xFF);
    const QByteArray body = QByteArray(type, 4) + data;
    c += body;
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    for (int i = 3; i >= 0; --i)
        c += char((crc >> (8 * i)) & 0xFF);
    return c;
}

// A real decompression bomb: a valid PNG of side x side grey pixels, all zero, a few hundred
// KB on disk (the probe's 20000 x 20000 file was 389 KB).
QByteArray pngBomb(int side) {
    QByteArray ihdr;
    for (int v : {side, side})
        for (int i = 3; i >= 0; --i)
            ihdr += char((v >> (8 * i)) & 0xFF);
    ihdr += QByteArray("\x08\x00\x00\x00\x00", 5);
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray out(8 << 20, 0);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const QByteArray row(side + 1, 0);
    for (int y = 0; y < side; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        z.avail_in = uInt(row.size());
        deflate(&z, y + 1 == side ? Z_FINISH : Z_NO_FLUSH);
    }
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", out) +
           chunk("IEND", QByteArray());
}

void prepare() {
    static bool done = false;
    if (done)
        return;
    done = true;
    writeFile(path("bomb20000.png"), pngBomb(20000));
    writeFile(path("bomb32000.png"), pngBomb(32000));
    // A JPEG frame header of 60000 x 60000 and its end marker.
    QByteArray jpeg("\xFF\xD8\xFF\xC0\x00\x11\x08\xEA\x60\xEA\x60\x03\x01\x22\x00\x02\x11\x01\x03"
                    "\x11\x01",
                    21);
    writeFile(path("bomb.jpg"), jpeg + QByteArray(1000, '\0') + QByteArray("\xFF\xD9", 2));
    // 99 MB that is no picture: read whole (under the byte limit), then refused.
    writeFile(path("noise.png"), QByteArray(99 * 1024 * 1024, 'x'));
    // 99 MB behind a PNG signature and a plausible header: read whole, then refused as cut short.
    QByteArray sig("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x0F\xA0\0\0\x0B\xB8\x08\x02\0\0\0\0\0\0\0",
                   33);
    writeFile(path("sig99.png"), sig + QByteArray(99 * 1024 * 1024, '\xAB'));
    // A 300 MB sparse file: refused by its size without reading a byte.
    QFile big(path("big.png"));
    big.open(QIODevice::WriteOnly);
    big.resize(300LL * 1024 * 1024);
    mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600);
}

void BM_RefuseBadFile(benchmark::State& state, const char* name) {
    prepare();
    const QString file = QString::fromLatin1(name).startsWith(QLatin1Char('/'))
                             ? QString::fromLatin1(name)
                             : path(name);
    for (auto _ : state) {
        const auto r = ImageFileLoader::read(file);
        if (r.ok())
            state.SkipWithError("accepted");
        benchmark::DoNotOptimize(r.failure);
    }
}
BENCHMARK_CAPTURE(BM_RefuseBadFile, png_bomb_20000, "bomb20000.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RefuseBadFile, png_bomb_32000, "bomb32000.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RefuseBadFile, jpeg_bomb, "bomb.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RefuseBadFile, fifo, "pipe.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RefuseBadFile, dev_zero, "/dev/zero")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RefuseBadFile, sparse_300MB, "big.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RefuseBadFile, noise_99MB, "noise.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RefuseBadFile, png_signature_99MB, "sig99.png")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
