// stretch_quality REFERENCE.png PICTURE.png...: how close each picture is to the reference, as
// "PSNR SSIM" on one line per picture. PSNR (dB) is over the red, green and blue samples, the
// same frame drawn at scale 1 being the reference; SSIM is the mean structural similarity of the
// luma (Gaussian window of radius 5, sigma 1.5, the usual constants for 8-bit samples).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "png/png_decoder.h"

namespace {

// One decoded image, its samples kept on the 0 to 255 scale that the peak in psnr and the
// constants in ssim assume. readPicture sizes both vectors from width and height.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<float> rgb;   // width * height * 3
    std::vector<float> luma;  // width * height
};

bool readPicture(const char* path, Picture& picture)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PixelBytes pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    // A file that cannot be opened yields no bytes, so the empty test covers it too. The last
    // argument asks for RGBA, hence the stride of 4 below.
    if (data.empty() || decodePngImage(pixels, width, height, data.data(), data.size(), true) != 0) {
        std::fprintf(stderr, "stretch_quality: cannot read '%s' as PNG\n", path);
        return false;
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    // Widened before multiplying, so that a 64-bit size_t holds products a 32-bit one would wrap.
    const size_t count = static_cast<size_t>(width) * height;
    picture.rgb.resize(count * 3);
    picture.luma.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The fourth byte, alpha, is skipped: transparency does not count in either score.
        const float r = pixels.data()[4 * i];
        const float g = pixels.data()[4 * i + 1];
        const float b = pixels.data()[4 * i + 2];
        picture.rgb[3 * i] = r;
        picture.rgb[3 * i + 1] = g;
        picture.rgb[3 * i + 2] = b;
        // The weights add up to 1, so a grey of 200 keeps a luma of 200.
        picture.luma[i] = 0.299f * r + 0.587f * g + 0.114f * b;
    }
    return true;
}

// Both pictures must have the same size, since a's length also indexes b. If every sample is off
// by 1, the mean squared error is 1 and the result about 48.13 dB.
double psnr(const Picture& a, const Picture& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        const double d = a.rgb[i] - b.rgb[i];
        sum += d * d;
    }
    const double mse = sum / static_cast<double>(a.rgb.size());
    // Identical pictures have no error to divide by and score infinity.
    return mse == 0.0 ? INFINITY : 10.0 * std::log10(255.0 * 255.0 / mse);
}

constexpr int Radius = 5;

// The separable Gaussian blur of `values` (width x height), the window cut off at the edges and
// only centres at least Radius from every edge kept: (width - 2 Radius) x (height - 2 Radius).
std::vector<double> blurred(const std::vector<double>& values, int width, int height)
{
    double kernel[2 * Radius + 1];
    double total = 0.0;
    for (int k = -Radius; k <= Radius; ++k)
        total += kernel[k + Radius] = std::exp(-k * k / (2.0 * 1.5 * 1.5));
    // Scaled to a sum of 1, so a flat area keeps its value.
    for (double& k : kernel)
        k /= total;
    const int w = width - 2 * Radius;
    const int h = height - 2 * Radius;
    // The horizontal pass keeps every row because the vertical one reads 2 * Radius rows beyond
    // its own: 800 x 450 becomes 790 x 450, then 790 x 440.
    std::vector<double> rows(static_cast<size_t>(w) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0.0;
            for (int k = 0; k <= 2 * Radius; ++k)
                sum += kernel[k] * values[static_cast<size_t>(y) * width + x + k];
            rows[static_cast<size_t>(y) * w + x] = sum;
        }
    std::vector<double> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0.0;
            for (int k = 0; k <= 2 * Radius; ++k)
                sum += kernel[k] * rows[static_cast<size_t>(y + k) * w + x];
            out[static_cast<size_t>(y) * w + x] = sum;
        }
    return out;
}

// Local means, variances and covariance all come from blurring the lumas and their products. Each
// position scores at most 1, reached where the windows match.
double ssim(const Picture& a, const Picture& b)
{
    const size_t count = a.luma.size();
    std::vector<double> x(a.luma.begin(), a.luma.end());
    std::vector<double> y(b.luma.begin(), b.luma.end());
    std::vector<double> xx(count);
    std::vector<double> yy(count);
    std::vector<double> xy(count);
    for (size_t i = 0; i < count; ++i) {
        xx[i] = x[i] * x[i];
        yy[i] = y[i] * y[i];
        xy[i] = x[i] * y[i];
    }
    const std::vector<double> mx = blurred(x, a.width, a.height);
    const std::vector<double> my = blurred(y, a.width, a.height);
    const std::vector<double> mxx = blurred(xx, a.width, a.height);
    const std::vector<double> myy = blurred(yy, a.width, a.height);
    const std::vector<double> mxy = blurred(xy, a.width, a.height);
    // c1 and c2 keep the divisor above zero where both windows are flat black; that position then
    // scores 1.
    const double c1 = (0.01 * 255.0) * (0.01 * 255.0);
    const double c2 = (0.03 * 255.0) * (0.03 * 255.0);
    double sum = 0.0;
    for (size_t i = 0; i < mx.size(); ++i) {
        // Variance as the mean of squares less the square of the mean: equal parts of 0 and 10
        // give 50 - 25 = 25.
        const double vx = mxx[i] - mx[i] * mx[i];
        const double vy = myy[i] - my[i] * my[i];
        const double cxy = mxy[i] - mx[i] * my[i];
        sum += (2.0 * mx[i] * my[i] + c1) * (2.0 * cxy + c2) / ((mx[i] * mx[i] + my[i] * my[i] + c1) * (vx + vy + c2));
    }
    return sum / static_cast<double>(mx.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "Usage: stretch_quality REFERENCE.png PICTURE.png...\n");
        return 2;
    }
    Picture reference;
    if (!readPicture(argv[1], reference))
        return 1;
    // At 10 pixels no window centre is left and the mean would be 0 / 0; 11 is the smallest side
    // that works. Later pictures must match this size, so they need no such test.
    if (reference.width <= 2 * Radius || reference.height <= 2 * Radius) {
        std::fprintf(stderr, "stretch_quality: '%s' is too small for the SSIM window\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        Picture picture;
        // A failure ends the run, but the scores of earlier pictures are already printed.
        if (!readPicture(argv[i], picture))
            return 1;
        if (picture.width != reference.width || picture.height != reference.height) {
            std::fprintf(stderr, "stretch_quality: '%s' is not the size of '%s'\n", argv[i], argv[1]);
            return 1;
        }
        std::printf("%.4f %.6f\n", psnr(reference, picture), ssim(reference, picture));
    }
    return 0;
}
