#include "backends/web/page_host.h"

#include <emscripten.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backends/web/history_store.h"
#include "backends/web/progress_store.h"
#include "backends/web/viewport.h"
#include "backends/web/web_config.h"
#include "backends/web/web_game.h"
#include "game/state/modes.h"
#include "platform/random.h"

// Calls into page.js (nbPage), which the build appends to the generated script.
// clang-format off
EM_JS(void, js_resize, (int pw, int ph, float scale, float ox, float oy, float cw, float ch), {
    nbPage.resize(pw, ph, scale, ox, oy, cw, ch);
});
EM_JS(void, js_paint_band, (int top, int x0, int y0, int x1, int y1, float r, float g, float b), {
    nbPage.paintBand(top !== 0, x0, y0, x1, y1, r, g, b);
});
EM_JS(void, js_fill_band, (float r, float g, float b, float a), { nbPage.fillBand(r, g, b, a); });
EM_JS(void, js_end_band, (), { nbPage.endBand(); });
EM_JS(void, js_shown, (const float* layers), { nbPage.shown(HEAPF32.subarray(layers >> 2, (layers >> 2) + 11)); });
EM_JS(void, js_text_box, (float x, float y, float w, float h, const char* s, float size, int bold, int align, int oneLine, float* out), {
    var box = nbPage.textBox(x, y, w, h, UTF8ToString(s), size, bold, align, oneLine);
    HEAPF32.set(box, out >> 2);
});
EM_JS(void, js_round_rect, (float x, float y, float w, float h, float r, float cr, float cg, float cb, float ca), {
    nbPage.roundRect(x, y, w, h, r, cr, cg, cb, ca);
});
EM_JS(void, js_circle, (float x, float y, float r, float cr, float cg, float cb, float ca), {
    nbPage.circle(x, y, r, cr, cg, cb, ca);
});
EM_JS(void, js_text, (float x, float y, float w, float h, const char* s, float size, int bold, int align, int oneLine, float cr, float cg, float cb, float ca), {
    nbPage.text(x, y, w, h, UTF8ToString(s), size, bold, align, oneLine, cr, cg, cb, ca);
});
EM_JS(void, js_shape, (float x, float y, float w, float h, const float* outline, int floats, float cr, float cg, float cb, float ca), {
    nbPage.shape(x, y, w, h, HEAPF32.subarray(outline >> 2, (outline >> 2) + floats), cr, cg, cb, ca);
});
EM_JS(int, js_can_share, (const char* title, const char* text, const char* url), {
    return nbPage.canShare(UTF8ToString(title), UTF8ToString(text), UTF8ToString(url));
});
EM_JS(void, js_share, (const char* title, const char* text, const char* url), {
    nbPage.share(UTF8ToString(title), UTF8ToString(text), UTF8ToString(url));
});
EM_JS(void, js_copy, (const char* text), { nbPage.copy(UTF8ToString(text)); });
EM_JS(void, js_sound, (const char* clip), { nbPage.sound(UTF8ToString(clip)); });
EM_JS(void, js_log, (const char* line), { console.log('numblaze: ' + UTF8ToString(line)); });
EM_JS(void, js_warn, (const char* line), { console.warn('numblaze: ' + UTF8ToString(line)); });
EM_JS(int, js_storage_usable, (), { return nbPage.storageUsable(); });
EM_JS(char*, js_storage_read, (const char* key), { return nbPage.storageRead(UTF8ToString(key)); });
EM_JS(int, js_storage_write, (const char* key, const char* value), {
    return nbPage.storageWrite(UTF8ToString(key), UTF8ToString(value));
});
EM_JS(void, js_storage_remove, (const char* key), { nbPage.storageRemove(UTF8ToString(key)); });
EM_JS(void, js_notice, (int kind, const char* message), { nbPage.notice(kind, UTF8ToString(message)); });
EM_JS(int, js_download, (const char* name, const char* mime, const char* content), {
    return nbPage.download(UTF8ToString(name), UTF8ToString(mime), UTF8ToString(content));
});
EM_JS(char*, js_config, (const char* key), { return nbPage.configValue(UTF8ToString(key)); });
EM_JS(char*, js_page_address, (), { return nbPage.pageAddress(); });
EM_JS(void, js_want_frame, (int kind, double ms), { nbPage.wantFrame(kind, ms); });
EM_JS(void, js_scene_shown, (const char* scene, int menu), { nbPage.sceneShown(UTF8ToString(scene), menu !== 0); });
EM_JS(void, js_a11y_buttons, (const char* json), { nbPage.a11yButtons(UTF8ToString(json)); });
EM_JS(void, js_announce, (const char* text, int speak), { nbPage.announce(UTF8ToString(text), speak !== 0); });
EM_JS(int, js_can_speak, (), { return nbPage.canSpeak(); });
EM_JS(char*, js_options_read, (), { return nbPage.optionsRead(); });
EM_JS(void, js_options_write, (const char* text), { nbPage.optionsWrite(UTF8ToString(text)); });
EM_JS(void, js_start, (), { nbPage.start(); });
EM_JS(void, js_ready, (), { nbPage.ready(); });
EM_JS(double, js_now, (), { return Date.now(); });
// The page's local date and time: year, month (1-12), day, hour, minute, second.
EM_JS(void, js_local_time, (int* out), {
    var d = new Date();
    var at = out >> 2;
    HEAP32[at] = d.getFullYear();
    HEAP32[at + 1] = d.getMonth() + 1;
    HEAP32[at + 2] = d.getDate();
    HEAP32[at + 3] = d.getHours();
    HEAP32[at + 4] = d.getMinutes();
    HEAP32[at + 5] = d.getSeconds();
});
// clang-format on

namespace nb::web {

namespace {

// A string the page allocated for us.
std::optional<std::string> take(char* p) {
    if (!p) return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}

class JsCanvas final : public PageCanvas {
public:
    void shape(std::string_view, const VectorShape& s, float x, float y, float w, float h, Color c) override {
        if (w <= 0 || h <= 0 || c.a <= 0) return;
        // Contours as [count, x0, y0, x1, y1, ...] one after another, in unit coordinates.
        outline_.clear();
        for (const Contour& contour : s.contours) {
            outline_.push_back(float(contour.size()));
            for (const Vec2& p : contour) {
                outline_.push_back(p.x);
                outline_.push_back(p.y);
            }
        }
        js_shape(x, y, w, h, outline_.data(), int(outline_.size()), c.r, c.g, c.b, c.a);
    }
    void roundRect(float x, float y, float w, float h, float r, Color c) override {
        if (w <= 0 || h <= 0 || c.a <= 0) return;
        js_round_rect(x, y, w, h, r, c.r, c.g, c.b, c.a);
    }
    void circle(float cx, float cy, float r, Color c) override {
        if (r <= 0 || c.a <= 0) return;
        js_circle(cx, cy, r, c.r, c.g, c.b, c.a);
    }
    void text(const DrawCmd& d) override {
        if (d.text.empty() || d.color.a <= 0) return;
        js_text(d.x, d.y, d.w, d.h, d.text.c_str(), d.fontSize, d.bold ? 1 : 0, int(d.align), d.oneLine ? 1 : 0,
                d.color.r, d.color.g, d.color.b, d.color.a);
    }
    void paintBand(Layer layer, const PixelRect& t, Color bars) override {
        js_paint_band(layer == Layer::Top ? 1 : 0, t.x0, t.y0, t.x1, t.y1, bars.r, bars.g, bars.b);
    }
    void fillBand(Color c) override { js_fill_band(c.r, c.g, c.b, c.a); }
    void endBand() override { js_end_band(); }
    // As [bars rgb, edge rgb, cover rgba (alpha 0: none), top shown].
    void shown(const PageLayers& l) override {
        const Color cover = l.cover.value_or(Color{0, 0, 0, 0});
        const float f[11] = {l.bars.r, l.bars.g, l.bars.b, l.edge.r, l.edge.g, l.edge.b,
                             cover.r,  cover.g,  cover.b,  cover.a, l.top ? 1.0f : 0.0f};
        js_shown(f);
    }
    RefArea textBox(const DrawCmd& d) override {
        float box[4] = {d.x, d.y, d.x + d.w, d.y + d.h};
        js_text_box(d.x, d.y, d.w, d.h, d.text.c_str(), d.fontSize, d.bold ? 1 : 0, int(d.align), d.oneLine ? 1 : 0,
                    box);
        return {box[0], box[1], box[2], box[3]};
    }

private:
    std::vector<float> outline_;
};

class JsPageHost final : public PageHost {
public:
    void resizeCanvas(const Viewport& v) override {
        js_resize(v.pixelW, v.pixelH, v.scale, v.offsetX, v.offsetY, v.cssW, v.cssH);
    }
    PageCanvas& canvas() override { return canvas_; }
    bool canShare(const ShareRequest& r) override {
        return js_can_share(r.title.c_str(), r.subject.c_str(), r.text.c_str()) != 0;
    }
    void share(const ShareRequest& r) override {
        js_share(r.title.c_str(), r.subject.c_str(), r.text.c_str());
    }
    void copyText(const std::string& text) override { js_copy(text.c_str()); }
    void playSound(std::string_view clip) override { js_sound(std::string(clip).c_str()); }
    void log(std::string_view line) override { js_log(std::string(line).c_str()); }
    void wantFrame(const backend::FrameDemand& next) override {
        if (next.everyFrame)
            js_want_frame(1, 0);
        else if (next.wakeIn)
            js_want_frame(2, *next.wakeIn * 1000);
        else
            js_want_frame(0, 0);
    }
    void sceneShown(std::string_view scene, bool menu) override {
        js_scene_shown(std::string(scene).c_str(), menu ? 1 : 0);
    }
    void accessibleButtons(const std::string& json) override { js_a11y_buttons(json.c_str()); }
    void announce(std::string_view sentence, bool speak) override {
        js_announce(std::string(sentence).c_str(), speak ? 1 : 0);
    }
    bool canSpeak() override { return js_can_speak() != 0; }

private:
    JsCanvas canvas_;
};

class LocalStorageArea final : public StorageArea {
public:
    bool usable() override { return js_storage_usable() != 0; }
    std::optional<std::string> read(std::string_view key) override {
        return take(js_storage_read(std::string(key).c_str()));
    }
    bool write(std::string_view key, std::string_view value) override {
        return js_storage_write(std::string(key).c_str(), std::string(value).c_str()) != 0;
    }
    void remove(std::string_view key) override { js_storage_remove(std::string(key).c_str()); }
};

// The browser's local date and time (the daily challenge's day).
class PageClock final : public Clock {
public:
    LocalTime now() const override {
        int t[6] = {};
        js_local_time(t);
        if (!isRealDate(t[0], t[1], t[2])) return {};
        return {{t[0], t[1], t[2]}, t[3], t[4], t[5]};
    }
};

// Exports are offered to the player as downloads.
class DownloadExporter final : public Exporter {
public:
    ExportResult exportFile(std::string_view fileName, std::string_view mimeType, std::string_view content) override {
        const bool ok = js_download(std::string(fileName).c_str(), std::string(mimeType).c_str(),
                                    std::string(content).c_str()) != 0;
        if (!ok) return {false, "The browser did not start the download of " + std::string(fileName) + "."};
        return {true, "Downloaded as " + std::string(fileName) + " (see the browser's downloads)."};
    }
};

struct Page {
    JsPageHost host;
    PageClock clock;
    LocalStorageArea area;
    DownloadExporter exporter;
    std::unique_ptr<ProgressStore> store;
    std::unique_ptr<HistoryStore> history;
    std::unique_ptr<SeededRandom> random;
    std::unique_ptr<WebGame> game;
    std::string scratch;  // strings handed back to the page
    float rect[15] = {};
    float dice[1 + 4 * 8] = {};
};
Page* page = nullptr;

}  // namespace

bool runInPage(const SceneRegistry& scenes, std::string_view firstScene) {
    static Page p;
    page = &p;
    p.store = std::make_unique<ProgressStore>(
        p.area, [] { return std::int64_t(js_now()); },
        [](const RecordNotice& n) {
            js_warn(n.message.c_str());
            js_notice(int(n.kind), n.message.c_str());
        },
        isBestKey);  // another tab never lowers a best this one showed
    p.store->open();
    // The play history: its own record beside the progress. A damaged one is kept aside and
    // said in the page as progress is. A storage that refuses it refuses the progress too,
    // whose notice says so: the history's own word goes to the console only.
    p.history = std::make_unique<HistoryStore>(
        p.area, [] { return std::int64_t(js_now()); },
        [](const RecordNotice& n) {
            js_warn(n.message.c_str());
            if (n.kind == RecordNotice::Kind::KeptAside || n.kind == RecordNotice::Kind::Unreadable)
                js_notice(int(n.kind), n.message.c_str());
        });
    p.history->open();

    std::vector<std::string> problems;
    WebGameOptions options;
    options.config = readConfig([](const std::string& key) { return take(js_config(key.c_str())); }, problems,
                                take(js_page_address()).value_or(""));
    for (auto& why : problems) js_warn(("config: " + why + "; using the default").c_str());
    options.ads.testMode = options.config.adTestMode;

    const auto seed = std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count());
    p.random = std::make_unique<SeededRandom>(seed);
    p.game = std::make_unique<WebGame>(scenes, p.host, *p.store, *p.random, std::move(options));
    p.game->engine().useClock(p.clock);
    p.game->engine().useHistory(*p.history);
    p.game->engine().useExporter(p.exporter);
    // The Options screen's choices live in the page's storage under a key of their own, apart
    // from progress: the level mode's delete-all and RESET ALL never reach them.
    p.game->setOptions(nb::PlayerOptions{}, take(js_options_read()).value_or(""),
                       [](const std::string& text) { js_options_write(text.c_str()); });
    js_start();  // wires the events and sizes the canvas
    const bool started = p.game->start(firstScene, emscripten_get_now());
    if (!started) {
        const std::string msg = "This build has no scene named \"" + std::string(firstScene) + "\".";
        js_warn(msg.c_str());
        js_notice(-1, msg.c_str());  // a plain notice, not one of the store's
    }
    js_ready();  // the page can be looked at either way (tests ask which scenes exist)
    return started;
}

}  // namespace nb::web

// The page's calls into the game.
using nb::web::page;

extern "C" {

EMSCRIPTEN_KEEPALIVE void nb_web_frame(double now) {
    if (page && page->game) page->game->animationFrame(now);
}

EMSCRIPTEN_KEEPALIVE void nb_web_pointer_down(int pointer, float x, float y) {
    if (page && page->game) page->game->pointerDown(pointer, x, y);
}

EMSCRIPTEN_KEEPALIVE void nb_web_pointer_move(int pointer, float x, float y) {
    if (page && page->game) page->game->pointerMove(pointer, x, y);
}

EMSCRIPTEN_KEEPALIVE void nb_web_pointer_up(int pointer, float x, float y, double now) {
    if (page && page->game) page->game->pointerUp(pointer, x, y, now);
}

EMSCRIPTEN_KEEPALIVE void nb_web_pointer_cancel(int pointer) {
    if (page && page->game) page->game->pointerCancel(pointer);
}

EMSCRIPTEN_KEEPALIVE void nb_web_pointer_leave(int pointer) {
    if (page && page->game) page->game->pointerLeave(pointer);
}

// A key by its number in backend::Key; `repeat`: the browser repeats a held key.
EMSCRIPTEN_KEEPALIVE int nb_web_key(int code, int repeat, double now) {
    if (!page || !page->game || code < 0 || code > int(nb::web::Key::Pause)) return 0;
    return page->game->key({nb::web::Key(code), repeat != 0}, now) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void nb_web_back(double now) {
    if (page && page->game) page->game->back(now);
}

EMSCRIPTEN_KEEPALIVE void nb_web_visibility(int hidden, double now) {
    if (page && page->game) page->game->visibility(hidden != 0, now);
}

EMSCRIPTEN_KEEPALIVE void nb_web_resize(float w, float h, float dpr) {
    if (page && page->game) page->game->resize(w, h, dpr);
}

// Whether a notice that holds the game is up in the page.
EMSCRIPTEN_KEEPALIVE void nb_web_notice_shown(int shown) {
    if (page && page->game) page->game->setNoticeShown(shown != 0);
}

// The page's prefers-reduced-motion, at start and whenever the player changes it.
EMSCRIPTEN_KEEPALIVE void nb_web_reduced_motion(int reduced) {
    if (page && page->game) page->game->setReducedMotion(reduced != 0);
}

// The accessibility layer: one of its buttons was activated, or took the browser's focus.
EMSCRIPTEN_KEEPALIVE void nb_web_activate(const char* object, double now) {
    if (page && page->game && object) page->game->activate(object, now);
}

EMSCRIPTEN_KEEPALIVE void nb_web_focus_on(const char* object) {
    if (page && page->game && object) page->game->focusOn(object);
}

EMSCRIPTEN_KEEPALIVE void nb_web_repaint(int layers) {
    if (page && page->game) page->game->repaint(layers != 0);
}

EMSCRIPTEN_KEEPALIVE void nb_web_share_failed(double now) {
    if (page && page->game) page->game->shareFailed(now);
}

EMSCRIPTEN_KEEPALIVE void nb_web_copy_finished(int ok, double now) {
    if (page && page->game) page->game->copyFinished(ok != 0, now);
}

// Looking at the game, for tests: a named object as {found, active, x, y, w, h} in reference
// units, then the RGBA of its label (on it or its first child that has one) and of its image,
// each -1 when it has none, then whether its button is interactable (-1: no button). Null when
// no object has that name.
EMSCRIPTEN_KEEPALIVE const float* nb_web_object_rect(const char* name) {
    if (!page || !page->game || !name) return nullptr;
    nb::Engine& e = page->game->engine();
    const nb::GameObject* o = e.find(name);
    if (!o) return nullptr;
    const nb::backend::RefRect r = nb::backend::referenceRect(e, *o);
    float* out = page->rect;
    out[0] = 1;
    out[1] = o->activeInHierarchy() ? 1 : 0;
    out[2] = r.x;
    out[3] = r.y;
    out[4] = r.w;
    out[5] = r.h;
    auto put = [](float* at, const nb::Color* c) {
        at[0] = c ? c->r : -1;
        at[1] = c ? c->g : -1;
        at[2] = c ? c->b : -1;
        at[3] = c ? c->a : -1;
    };
    const nb::Text* t = o->getInChildren<nb::Text>();
    const nb::Image* img = o->get<nb::Image>();
    put(out + 6, t ? &t->color : nullptr);
    put(out + 10, img ? &img->color : nullptr);
    const nb::Button* b = o->get<nb::Button>();
    out[14] = b ? (b->interactable ? 1 : 0) : -1;
    return out;
}

// The dice on the table, as numblaze-sim's `print dice` lists them: how many, then for each
// its world x and y, its face and its width (the templates off camera left out).
EMSCRIPTEN_KEEPALIVE const float* nb_web_dice() {
    if (!page || !page->game) return nullptr;
    float* out = page->dice;
    nb::Engine& e = page->game->engine();
    int n = 0;
    for (nb::GameObject* o : e.sceneObjects()) {
        if (o->space() != nb::Space::World || !o->activeInHierarchy() || n >= 8) continue;
        const auto* sr = o->get<nb::SpriteRenderer>();
        if (!sr || sr->sprite.rfind("die-", 0) != 0) continue;
        const nb::Engine::RefBox box = e.referenceBox(*o);
        if (box.centre.x + box.size.x / 2 <= 0 || box.centre.x - box.size.x / 2 >= nb::kRefWidth) continue;
        float* at = out + 1 + 4 * n++;
        at[0] = o->position().x;
        at[1] = o->position().y;
        at[2] = float(std::atoi(sr->sprite.c_str() + 4));
        at[3] = o->size().x * o->localScale().x;
    }
    out[0] = float(n);
    return out;
}

// The focused button's name, or null.
EMSCRIPTEN_KEEPALIVE const char* nb_web_focus() {
    if (!page || !page->game || !page->game->keyboard().visible()) return nullptr;
    page->scratch = *page->game->keyboard().focused();
    return page->scratch.c_str();
}

// The share sheet: 0 closed, 1 open, 2 copying, 3 copied, 4 the copy was refused.
EMSCRIPTEN_KEEPALIVE int nb_web_sheet_state() {
    if (!page || !page->game || !page->game->sheet().isOpen()) return 0;
    return 1 + int(page->game->sheet().status());
}

EMSCRIPTEN_KEEPALIVE double nb_web_scene_loads() {
    return page && page->game ? double(page->game->engine().sceneLoads()) : 0;
}

EMSCRIPTEN_KEEPALIVE double nb_web_frames() {
    return page && page->game ? double(page->game->framesRun()) : 0;
}

// Another tab of this origin changed the stored progress (the page's storage event).
EMSCRIPTEN_KEEPALIVE void nb_web_store_changed() {
    if (page && page->store) page->store->refresh();
    if (page && page->game) page->game->wake();  // the scene may show what changed
}

// Another tab kept or erased plays.
EMSCRIPTEN_KEEPALIVE void nb_web_history_changed() {
    if (page && page->history) page->history->refresh();
    if (page && page->game) page->game->wake();
}

EMSCRIPTEN_KEEPALIVE int nb_web_store_has(const char* key) {
    return page && page->store && key && page->store->hasKey(key) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int nb_web_store_get(const char* key) {
    return page && page->store && key ? page->store->getInt(key, 0) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* nb_web_scene() {
    if (!page || !page->game) return nullptr;
    page->scratch = page->game->engine().sceneName();
    return page->scratch.c_str();
}

EMSCRIPTEN_KEEPALIVE int nb_web_scene_exists(const char* name) {
    return page && page->game && name && page->game->engine().sceneExists(name) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* nb_web_text(const char* name) {
    if (!page || !page->game || !name) return nullptr;
    const nb::GameObject* o = page->game->engine().find(name);
    const nb::Text* t = o ? o->getInChildren<nb::Text>() : nullptr;
    if (!t) return nullptr;
    page->scratch = t->text;
    return page->scratch.c_str();
}

}  // extern "C"
