// Every redraw timed three ways in one run: the editor's own code, the limit (one pread of
// exactly the bytes the redraw needs, then the same painting) and the naive form (one pread per
// byte). The bit edit with the preview after it is timed the same three ways and beside its
// floor (one pread, one pwrite, the flush), with and without the flush to disk.
//
// Successive redraws show different bytes, as when the user pages through an image: redrawing
// one page over and over lets the branch predictor learn its bits, which halves the time of the
// page's painting and flatters every form.

#include "BenchImages.h"
#include "CountingFileCalls.h"
#include "ReferenceRedraws.h"

#include "model/Address.h"
#include "model/EditorState.h"
#include "model/FontImageFile.h"
#include "views/ImageControl.h"
#include "views/MemoryView.h"
#include "views/Preview.h"
#include "views/ZoomedEditor.h"

// Std
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// POSIX
#include <fcntl.h>
#include <unistd.h>

// Google Benchmark
#include <benchmark/benchmark.h>

namespace zemlo::bench {
namespace {

// The page and glyph the editor shows after "Open" with its default page text.
constexpr int32_t kDefaultPage = 0x60F00;

enum class View { MemoryView, Preview, Editor };
enum class Flush { Yes, No };

const FileCalls& TimedCalls(Flush flush) {
    return flush == Flush::Yes ? SystemFileCalls() : NoFlushFileCalls();
}

const FileCalls& CountedCalls(Flush flush) {
    return CountingFileCalls(flush == Flush::Yes);
}

struct RedrawCase {
    std::string name;
    std::string image;
    View view = View::MemoryView;
    int32_t width = 1;
    int32_t height = 20;
    std::string layout = kLayoutOrd;
    int32_t address = kDefaultPage; // the first page for the memory view, else the first glyph
    int32_t places = 64;            // redraws go round this many pages or glyphs, side by side

    [[nodiscard]] bool Ord() const { return layout == kLayoutOrd; }
    [[nodiscard]] GlyphLayout Shape() const {
        return Ord() ? GlyphLayout::Ord(width, height) : GlyphLayout::Sub();
    }
    [[nodiscard]] int32_t ByteCount() const {
        return view == View::MemoryView ? kStripsPerPage * height : Shape().ByteCount();
    }
    [[nodiscard]] int32_t Address(int32_t place) const { return address + place * ByteCount(); }
    [[nodiscard]] std::vector<std::string> PageTexts() const {
        std::vector<std::string> texts;
        for (int32_t place = 0; place < places; ++place) {
            texts.push_back(FormatAddress(Address(place), 8));
        }
        return texts;
    }
};

// The place of each next redraw: round the case's pages or glyphs.
class Places {
public:
    explicit Places(int32_t count) : count_(count) {}
    [[nodiscard]] int32_t Next() {
        const int32_t place = next_;
        next_ = (next_ + 1) % count_;
        return place;
    }

private:
    int32_t count_;
    int32_t next_ = 0;
};

struct LabelText : TextSink {
    void SetText(const std::string& value) override { text = value; }
    std::string text;
};

// The editor's side: the state with the image open, and the three image controls at their
// sizes in the main window, so every raster has its real size.
struct Window {
    Window(const RedrawCase& c, const FileCalls& calls) : pageTexts(c.PageTexts()) {
        SetFormCreateDefaults(state);
        OpenFontFile(state, c.image, calls);
        state.GlyphWidth = c.width;
        state.GlyphHeight = c.height;
        state.LayoutMode = c.layout;
        state.SymbolAddress = c.address;
    }

    EditorState state;
    std::vector<std::string> pageTexts;
    InMemoryImageControl image1{272, 44, 128, 261};
    InMemoryImageControl image2{56, 48, 33, 42};
    InMemoryImageControl image3{8, 112, 256, 336};
    LabelText label4;
};

void Redraw(const RedrawCase& c, Window& w, int32_t place) {
    w.state.SymbolAddress = c.Address(place);
    switch (c.view) {
    case View::MemoryView:
        PaintMemoryView(w.state, w.image1, w.pageTexts[static_cast<std::size_t>(place)]);
        break;
    case View::Preview:
        ShowPreview(w.state, w.image2, w.label4);
        break;
    case View::Editor:
        ShowEditor(w.state, w.image3);
        break;
    }
}

const Raster& DrawnRaster(const RedrawCase& c, Window& w) {
    switch (c.view) {
    case View::MemoryView:
        return w.image1.raster();
    case View::Preview:
        return w.image2.raster();
    case View::Editor:
        return w.image3.raster();
    }
    throw std::logic_error("unknown view");
}

// The reference side: the same file opened plainly and rasters of the controls' sizes.
struct Reference {
    Reference(const RedrawCase& c, const FileCalls& fileCalls)
        : calls(fileCalls), fd(::open(c.image.c_str(), O_RDWR | O_CLOEXEC)),
          pageTexts(c.PageTexts()) {
        if (fd < 0) {
            throw std::runtime_error("cannot open " + c.image);
        }
    }
    ~Reference() { ::close(fd); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    const FileCalls& calls;
    int fd;
    std::vector<std::string> pageTexts;
    Raster page{128, 261};
    Raster preview{33, 42};
    Raster editor{256, 336};
    std::string label;
};

template <typename Bytes>
void Paint(const RedrawCase& c, Reference& r, int32_t place, Bytes& bytes) {
    switch (c.view) {
    case View::MemoryView:
        PaintPage(r.page, c.height, bytes);
        break;
    case View::Preview:
        // The label names the glyph on every redraw; it is part of the work, not of the I/O.
        r.label = "Symbol at : 0x" + FormatAddress(c.Address(place), 8);
        PaintPreview(r.preview, c.Shape(), bytes);
        break;
    case View::Editor:
        PaintEditor(r.editor, c.Shape(), bytes);
        break;
    }
}

enum class Source { OneRead, BytePerCall };

void RedrawReference(const RedrawCase& c, Reference& r, Source source, int32_t place) {
    // The memory view takes its page from the page text, as the "Set" action does.
    const int32_t offset = c.view == View::MemoryView
                               ? ParseAddress(r.pageTexts[static_cast<std::size_t>(place)])
                               : c.Address(place);
    if (source == Source::OneRead) {
        OneReadBytes bytes(r.calls, r.fd, offset, c.ByteCount());
        Paint(c, r, place, bytes);
    } else {
        BytePerCallBytes bytes(r.calls, r.fd, offset);
        Paint(c, r, place, bytes);
    }
}

const Raster& DrawnRaster(const RedrawCase& c, Reference& r) {
    switch (c.view) {
    case View::MemoryView:
        return r.page;
    case View::Preview:
        return r.preview;
    case View::Editor:
        return r.editor;
    }
    throw std::logic_error("unknown view");
}

// One way of doing the work: made over the given system calls, so the same form can be timed
// over the real ones and counted once over counting ones.
struct Form {
    std::string name;
    std::function<std::function<void()>(const FileCalls&)> prepare;
};

// A ratio the row reports per repetition: `subject` time over `base` time.
struct Ratio {
    std::string counter;
    std::string subject;
    std::string base;
};

std::size_t IndexOf(const std::vector<Form>& forms, const std::string& name) {
    const auto at = std::find_if(forms.begin(), forms.end(),
                                 [&name](const Form& form) { return form.name == name; });
    if (at == forms.end()) {
        throw std::logic_error("no form " + name);
    }
    return static_cast<std::size_t>(at - forms.begin());
}

// Times all forms of one row in the same loop, one timed call of each per iteration in rotating
// order, so every form meets the same machine: a busy neighbour or a slow moment hits all of
// them alike and the ratios stay honest on a shared machine. The clock read (tens of ns) is part
// of every form's time alike.
void TimeInterleaved(benchmark::State& st, Flush flush, const std::vector<Form>& forms,
                     const std::vector<Ratio>& ratios) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> seconds(forms.size());
    {
        std::vector<std::function<void()>> bodies;
        for (const Form& form : forms) {
            bodies.push_back(form.prepare(TimedCalls(flush)));
        }
        std::size_t first = 0;
        for (auto _ : st) {
            for (std::size_t j = 0; j < bodies.size(); ++j) {
                const std::size_t i = (first + j) % bodies.size();
                // Untimed once first: each form is timed warm, not in the wake of another.
                bodies[i]();
                const Clock::time_point start = Clock::now();
                bodies[i]();
                benchmark::ClobberMemory();
                seconds[i] += std::chrono::duration<double>(Clock::now() - start).count();
            }
            first = (first + 1) % bodies.size();
        }
    }
    const auto iterations = static_cast<double>(st.iterations());
    for (std::size_t i = 0; i < forms.size(); ++i) {
        st.counters[forms[i].name + "_us"] = seconds[i] / iterations * 1e6;
    }
    for (const Ratio& ratio : ratios) {
        st.counters[ratio.counter] =
            seconds[IndexOf(forms, ratio.subject)] / seconds[IndexOf(forms, ratio.base)];
    }
    // One more call of each form over counted calls, one form at a time: the editor's side
    // holds the file's lock.
    for (const Form& form : forms) {
        const std::function<void()> counted = form.prepare(CountedCalls(flush));
        ResetCallCounts();
        counted();
        const CallCounts counts = CurrentCallCounts();
        st.counters[form.name + "_preads"] = static_cast<double>(counts.preads);
        st.counters[form.name + "_pwrites"] = static_cast<double>(counts.pwrites);
        st.counters[form.name + "_fdatasyncs"] = static_cast<double>(counts.fdatasyncs);
    }
}

void AddRow(const std::string& name, Flush flush, std::vector<Form> forms,
            std::vector<Ratio> ratios) {
    benchmark::RegisterBenchmark(
        name.c_str(),
        [flush, forms, ratios](benchmark::State& st) { TimeInterleaved(st, flush, forms, ratios); })
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
}

Form ProjectForm(const std::string& name, const RedrawCase& c) {
    return {name, [c](const FileCalls& calls) {
                auto w = std::make_shared<Window>(c, calls);
                auto places = std::make_shared<Places>(c.places);
                return std::function<void()>([c, w, places] { Redraw(c, *w, places->Next()); });
            }};
}

Form ReferenceForm(const std::string& name, const RedrawCase& c, Source source) {
    return {name, [c, source](const FileCalls& calls) {
                auto r = std::make_shared<Reference>(c, calls);
                auto places = std::make_shared<Places>(c.places);
                return std::function<void()>(
                    [c, r, source, places] { RedrawReference(c, *r, source, places->Next()); });
            }};
}

void AddRedraw(const RedrawCase& c) {
    AddRow(c.name, Flush::Yes,
           {ProjectForm("project", c), ReferenceForm("limit", c, Source::OneRead),
            ReferenceForm("naive", c, Source::BytePerCall)},
           {{"x_limit", "project", "limit"}, {"x_naive", "project", "naive"}});
}

// Flips one bit with one pread and one pwrite of its byte, then the flush when asked for.
void FlipBit(const Reference& r, int32_t offset, int32_t bit, Flush flush) {
    uint8_t byte = 0;
    if (r.calls.pread(r.fd, &byte, 1, offset) != 1) {
        throw std::runtime_error("short read");
    }
    byte ^= static_cast<uint8_t>(0x80u >> bit);
    if (r.calls.pwrite(r.fd, &byte, 1, offset) != 1 ||
        (flush == Flush::Yes && r.calls.fdatasync(r.fd) != 0)) {
        throw std::runtime_error("write failed");
    }
}

// The bit edit and the preview that follows it. The limit and naive forms flip the bit plainly
// and redraw the preview in their own way; the floor is one pread of the glyph (edited byte
// included), one pwrite and the flush when the row has one, and no drawing. Each form toggles
// a bit of its own in the same byte, so each keeps track of its bit and the file ends as it began.
void AddBitEdit(const std::string& name, const RedrawCase& c, Flush flush) {
    constexpr int32_t kByteInGlyph = 5;
    const int32_t edited = c.address + kByteInGlyph;
    const Form project{"project", [c, edited](const FileCalls& calls) {
                           auto w = std::make_shared<Window>(c, calls);
                           auto set = std::make_shared<bool>(true);
                           return std::function<void()>([w, set, edited] {
                               constexpr int32_t kBit = 0;
                               if (StoreBit(*w->state.FontFile, edited, kBit, *set) !=
                                   StoreResult::Stored) {
                                   throw std::runtime_error("the bit edit did not land");
                               }
                               *set = !*set;
                               ShowPreview(w->state, w->image2, w->label4);
                           });
                       }};
    const auto plain = [c, edited, flush](const std::string& form, Source source, int32_t bit) {
        return Form{form, [c, edited, flush, source, bit](const FileCalls& calls) {
                        auto r = std::make_shared<Reference>(c, calls);
                        return std::function<void()>([c, r, edited, flush, source, bit] {
                            FlipBit(*r, edited, bit, flush);
                            RedrawReference(c, *r, source, 0);
                        });
                    }};
    };
    const Form floor{"floor", [c, edited, flush](const FileCalls& calls) {
                         auto r = std::make_shared<Reference>(c, calls);
                         return std::function<void()>([c, r, edited, flush] {
                             constexpr int32_t kBit = 3;
                             std::array<uint8_t, FontImageFile::kMaxRun> glyph;
                             const int32_t count = c.ByteCount();
                             if (r->calls.pread(r->fd, glyph.data(),
                                                static_cast<std::size_t>(count),
                                                c.address) != count) {
                                 throw std::runtime_error("short read");
                             }
                             uint8_t& byte = glyph[static_cast<std::size_t>(edited - c.address)];
                             byte ^= static_cast<uint8_t>(0x80u >> kBit);
                             if (r->calls.pwrite(r->fd, &byte, 1, edited) != 1 ||
                                 (flush == Flush::Yes && r->calls.fdatasync(r->fd) != 0)) {
                                 throw std::runtime_error("write failed");
                             }
                         });
                     }};
    AddRow(name, flush,
           {project, plain("limit", Source::OneRead, 1), plain("naive", Source::BytePerCall, 2),
            floor},
           {{"x_limit", "project", "limit"},
            {"x_naive", "project", "naive"},
            {"x_floor", "project", "floor"}});
}

// The three forms must paint the same pixels at every place, or the comparison means nothing.
bool PaintsAlike(const RedrawCase& c) {
    Window w(c, SystemFileCalls());
    Reference r(c, SystemFileCalls());
    for (int32_t place = 0; place < c.places; ++place) {
        Redraw(c, w, place);
        const Raster& drawn = DrawnRaster(c, w);
        for (const Source source : {Source::OneRead, Source::BytePerCall}) {
            RedrawReference(c, r, source, place);
            const Raster& reference = DrawnRaster(c, r);
            const std::size_t pixels =
                static_cast<std::size_t>(drawn.Width()) * static_cast<std::size_t>(drawn.Height());
            if (drawn.Width() != reference.Width() || drawn.Height() != reference.Height() ||
                std::memcmp(drawn.Data(), reference.Data(), pixels * sizeof(uint32_t)) != 0) {
                std::cerr << c.name << ": the reference form paints other pixels\n";
                return false;
            }
        }
    }
    return true;
}

std::string ImageFolder(int argc, char** argv) {
    constexpr std::string_view kFlag = "--image_folder=";
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with(kFlag)) {
            return std::string(std::string_view(argv[i]).substr(kFlag.size()));
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr ? tmp : "/tmp";
}

} // namespace
} // namespace zemlo::bench

int main(int argc, char** argv) {
    using namespace zemlo;
    using namespace zemlo::bench;
    benchmark::Initialize(&argc, argv);
    const BenchImages images(ImageFolder(argc, argv));

    std::vector<RedrawCase> cases;
    for (const int32_t h : {6, 20, 42}) {
        cases.push_back({.name = "set_h" + std::to_string(h),
                         .image = images.Dense(),
                         .view = View::MemoryView,
                         .height = h});
    }
    cases.push_back({.name = "editor_w1_h20",
                     .image = images.Dense(),
                     .view = View::Editor,
                     .width = 1,
                     .height = 20});
    cases.push_back({.name = "editor_w4_h42",
                     .image = images.Dense(),
                     .view = View::Editor,
                     .width = 4,
                     .height = 42});
    // "SUB" glyphs come with the H 36, W 1 that choosing the layout gives.
    cases.push_back({.name = "editor_sub",
                     .image = images.Dense(),
                     .view = View::Editor,
                     .width = 1,
                     .height = 36,
                     .layout = kLayoutSub});
    const RedrawCase largestPreview{.name = "preview_w4_h42",
                                    .image = images.Dense(),
                                    .view = View::Preview,
                                    .width = 4,
                                    .height = 42};
    cases.push_back(largestPreview);
    for (const RedrawCase& c : cases) {
        if (!PaintsAlike(c)) {
            return 1;
        }
        AddRedraw(c);
    }
    // The last full page of each file, the same 4032 bytes 4 KiB or 1.5 GiB into the file, timed
    // side by side. A 4 KiB file holds one such page only, so this pair redraws the same page
    // (and paints faster than set_h42): the ratio is what counts.
    constexpr int32_t kPageBytes = kStripsPerPage * 42;
    const RedrawCase endOfSmall{.name = "set_h42_end_4k",
                                .image = images.Small(),
                                .view = View::MemoryView,
                                .height = 42,
                                .address =
                                    static_cast<int32_t>(BenchImages::kSmallSize - kPageBytes),
                                .places = 1};
    RedrawCase endOfSparse = endOfSmall;
    endOfSparse.name = "set_h42_end_1_5g";
    endOfSparse.image = images.Sparse();
    endOfSparse.address = static_cast<int32_t>(BenchImages::kSparseSize - kPageBytes);
    AddRow("set_h42_end", Flush::Yes,
           {ProjectForm("small", endOfSmall), ProjectForm("sparse", endOfSparse)},
           {{"x_small", "sparse", "small"}});
    // The edited glyph stays put, as under the user's clicks.
    RedrawCase editedGlyph = largestPreview;
    editedGlyph.places = 1;
    AddBitEdit("edit_flush", editedGlyph, Flush::Yes);
    AddBitEdit("edit_noflush", editedGlyph, Flush::No);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
