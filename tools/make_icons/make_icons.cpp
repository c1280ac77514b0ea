// Draws the Relaydesk icons: a blue rounded square carrying text rows, the middle row leaving as an
// arrow (a row relayed into another window). Writes one RGBA PAM image per size; make_icons.sh
// packs them into .ico files. Shapes are rendered with 16x16 supersampling; at small sizes the
// strokes are snapped to whole pixels so that they stay crisp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgba {
    double r, g, b, a;
};

struct Image {
    int size;
    std::vector<Rgba> px;
    explicit Image(int s) : size(s), px(static_cast<size_t>(s) * s, Rgba{0, 0, 0, 0}) {}
};

// Porter-Duff "over" of a colour with coverage onto a premultiplied-free pixel.
void blend(Rgba& dst, const Rgba& src, double coverage) {
    const double a = src.a * coverage;
    const double out_a = a + dst.a * (1.0 - a);
    if (out_a <= 0.0) {
        dst = {0, 0, 0, 0};
        return;
    }
    dst.r = (src.r * a + dst.r * dst.a * (1.0 - a)) / out_a;
    dst.g = (src.g * a + dst.g * dst.a * (1.0 - a)) / out_a;
    dst.b = (src.b * a + dst.b * dst.a * (1.0 - a)) / out_a;
    dst.a = out_a;
}

bool in_rounded_rect(double x, double y, double x0, double y0, double x1, double y1, double r) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const double cx = std::clamp(x, x0 + r, x1 - r);
    const double cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Triangle pointing right: tip at (tip_x, cy), base at base_x with half height h.
bool in_arrow_head(double x, double y, double base_x, double tip_x, double cy, double h) {
    if (x < base_x || x > tip_x) return false;
    const double t = (tip_x - x) / (tip_x - base_x);
    return std::abs(y - cy) <= h * t;
}

template <class Inside>
void fill(Image& img, const Rgba& colour, Inside inside) {
    constexpr int kSub = 16;
    for (int py = 0; py < img.size; ++py) {
        for (int px = 0; px < img.size; ++px) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const double x = px + (sx + 0.5) / kSub;
                    const double y = py + (sy + 0.5) / kSub;
                    if (inside(x, y)) ++hits;
                }
            }
            if (hits) blend(img.px[static_cast<size_t>(py) * img.size + px], colour, hits / double(kSub * kSub));
        }
    }
}

struct Design {
    bool simplified;  // tray: fewer, heavier strokes
};

Image draw(int s, Design d) {
    Image img(s);
    const double S = s;
    const bool small = s <= 32;
    // Snap a length in units of the icon size to whole pixels at small sizes.
    auto snap = [&](double v) { return small ? std::round(v * S) : v * S; };

    // Background: rounded square, vertical blue gradient drawn as horizontal bands.
    const double inset = d.simplified ? 0.0 : (small ? (s >= 24 ? 1.0 : 0.0) : S * 0.04);
    const double radius = S * (d.simplified ? 0.18 : 0.2);
    const Rgba top{0x3b / 255.0, 0x82 / 255.0, 0xf6 / 255.0, 1.0};
    const Rgba bottom{0x1d / 255.0, 0x4e / 255.0, 0xd8 / 255.0, 1.0};
    for (int row = 0; row < s; ++row) {
        const double t = (row + 0.5) / S;
        const Rgba c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                     top.b + (bottom.b - top.b) * t, 1.0};
        fill(img, c, [&](double x, double y) {
            return y >= row && y < row + 1 && in_rounded_rect(x, y, inset, inset, S - inset, S - inset, radius);
        });
    }

    const Rgba white{1, 1, 1, 1};
    const Rgba soft{1, 1, 1, d.simplified ? 1.0 : 0.78};
    const double left = snap(d.simplified ? 0.19 : 0.22);
    const double thick = std::max(small ? (d.simplified ? 2.0 : (s >= 24 ? 2.0 : 1.0)) : 0.0, snap(d.simplified ? 0.14 : 0.1));
    const double mid_y = S * 0.5;
    const double gap = std::max(small ? 2.0 : 0.0, snap(d.simplified ? 0.14 : 0.11));
    const double head_half = std::max(small ? 3.0 : 0.0, snap(d.simplified ? 0.26 : 0.2));
    const double tip = snap(d.simplified ? 0.86 : 0.8);
    const double head_base = tip - head_half * 1.05;
    auto bar = [&](double y_centre, double x1, const Rgba& c) {
        const double y0 = small ? std::round(y_centre - thick / 2) : y_centre - thick / 2;
        const double r = small && thick <= 2 ? 0.0 : thick / 2;
        fill(img, c, [&](double x, double y) { return in_rounded_rect(x, y, left, y0, x1, y0 + thick, r); });
    };

    // The rows above and below stop short of the arrow head.
    const double short_end = head_base - std::max(small ? 1.0 : 0.0, S * 0.06);
    const double row_step = thick + gap;
    if (d.simplified) {
        bar(mid_y - row_step * 1.25, short_end, soft);
    } else {
        bar(mid_y - row_step, short_end, soft);
        bar(mid_y + row_step, short_end - S * 0.08, soft);
    }
    // The relayed row: a bar that becomes an arrow.
    bar(mid_y, head_base + 0.5, white);
    fill(img, white, [&](double x, double y) { return in_arrow_head(x, y, head_base, tip, mid_y, head_half); });
    if (d.simplified) bar(mid_y + row_step * 1.25, short_end, soft);
    return img;
}

bool write_pam(const Image& img, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P7\nWIDTH " << img.size << "\nHEIGHT " << img.size
        << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (const Rgba& p : img.px) {
        auto byte = [](double v) { return static_cast<char>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
        const std::array<char, 4> b{byte(p.r), byte(p.g), byte(p.b), byte(p.a)};
        out.write(b.data(), 4);
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <window|tray> <output-prefix>\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    if (kind != "window" && kind != "tray") {
        std::fprintf(stderr, "unknown icon kind: %s\n", kind.c_str());
        return 2;
    }
    const Design design{kind == "tray"};
    for (int s : {16, 20, 24, 32, 40, 48, 64, 256}) {
        const std::string path = std::string(argv[2]) + "-" + std::to_string(s) + ".pam";
        if (!write_pam(draw(s, design), path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
