// The page side of the browser backend, appended to the emscripten output (--post-js): the
// canvas painter, localStorage, Web Audio, Web Share and the clipboard, the notices, the
// page events that drive the game, and a small read-only API for tests (window.numblaze).
/* global Module, HEAPU8, HEAPF32, UTF8ToString, lengthBytesUTF8, stringToUTF8, _malloc, _free, addOnPreRun */
var nbPage = (function () {
  'use strict';
  var canvas = null;      // the base canvas, which takes the pointer
  var baseCtx = null;
  var topCanvas = null;   // over a cover, what lies over it (canvas_repaint.h)
  var topCtx = null;
  var cover = null;       // the cover, a coloured layer the browser composes
  var ctx = null;         // the canvas being painted
  var view = { cssW: 720, cssH: 1280, pixelW: 720, pixelH: 1280, scale: 1, ox: 0, oy: 0 };
  var fillKey = '';       // the fill and font last set, as a restore or a new size leaves them unknown
  var fontKey = '';
  var family = 'NumblazeSans, "DejaVu Sans", Verdana, sans-serif';
  var firstFrameMs = null;
  var presents = 0;
  var running = false;
  var pageColour = '';

  // ---- strings across the boundary
  function toWasm(s) {
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  }
  function withString(s, f) {
    var p = toWasm(String(s));
    try { return f(p); } finally { _free(p); }
  }

  // ---- painter
  function forgetStyle() { fillKey = ''; fontKey = ''; }
  function setFill(r, g, b, a) {
    var key = r + ',' + g + ',' + b + ',' + a;
    if (key === fillKey) return;
    fillKey = key;
    ctx.fillStyle = 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' +
      Math.round(b * 255) + ',' + Math.max(0, Math.min(1, a)) + ')';
  }
  function resize(pixelW, pixelH, scale, ox, oy, cssW, cssH) {
    view = { cssW: cssW, cssH: cssH, pixelW: pixelW, pixelH: pixelH, scale: scale, ox: ox, oy: oy };
    if (canvas.width !== pixelW) canvas.width = pixelW;
    if (canvas.height !== pixelH) canvas.height = pixelH;
    if (!topCanvas.hidden) sizeTop();
    forgetStyle();
    placeMirrors();
  }
  function cssColour(r, g, b) {
    return 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
  }
  // The page around the canvas (margins, safe areas) takes the base's edge, under the cover as
  // the canvas's margins are; the browser's bar takes the edge the player sees.
  var themeColour = '';
  function colourPage(bars, edge) {
    if (bars !== pageColour) {
      pageColour = bars;
      document.documentElement.style.setProperty('--backdrop', bars);
    }
    if (edge === themeColour) return;
    themeColour = edge;
    var theme = document.querySelector('meta[name="theme-color"]');
    if (theme) theme.setAttribute('content', edge);
  }
  // The layers over the base canvas: a cover of a colour at an opacity (over the whole page:
  // the margins and the page around take it too) and the top canvas.
  var layers = { cover: null, top: false }, coverColour = '', coverOpacity = '';
  function compose(colour, alpha, top) {
    var c = alpha > 0 ? cssColour(colour[0], colour[1], colour[2]) : '';
    var o = alpha > 0 ? String(Math.min(1, alpha)) : '';
    if (c !== coverColour) { coverColour = c; cover.style.backgroundColor = c; }
    if (o !== coverOpacity) { coverOpacity = o; cover.style.opacity = o; }
    // Only a change is written: even the same value written dirties the page's style.
    if (cover.hidden !== !(alpha > 0)) cover.hidden = !(alpha > 0);
    if (topCanvas.hidden !== !top) {
      topCanvas.hidden = !top;
      // Hidden, it holds no picture: a canvas's backing store costs memory, and the browser
      // goes on tending a low-latency one even when it is not shown.
      if (!top) topCanvas.width = topCanvas.height = 0;
    }
    layers = { cover: alpha > 0 ? [colour[0], colour[1], colour[2], alpha] : null, top: !!top };
  }
  // Bands of the picture painted afresh (canvas_repaint.h), each cleared and clipped to itself
  // and the stage. The canvas is a low-latency one (desynchronized): that spares the
  // compositor's copy of the whole canvas each frame, which on a phone-sized canvas costs more
  // than painting the time bar.
  var painting = [], painted = [];  // this frame's bands and the last frame's, for tests
  var band = null;
  // Reference units from here on; the browser rasterises at device resolution. Nothing
  // spills into the margins.
  function clipToStage() {
    ctx.setTransform(view.scale, 0, 0, view.scale, view.ox, view.oy);
    ctx.beginPath();
    ctx.rect(0, 0, 720, 1280);
    ctx.clip();
  }
  function sizeTop() {
    if (topCanvas.width !== view.pixelW) topCanvas.width = view.pixelW;
    if (topCanvas.height !== view.pixelH) topCanvas.height = view.pixelH;
  }
  function paintBand(top, x0, y0, x1, y1, r, g, b) {
    band = { x0: x0, y0: y0, x1: x1, y1: y1, layer: top ? 'top' : 'base' };
    painting.push(band);
    if (top) sizeTop();  // going into layers, its every band is painted
    ctx = top ? topCtx : baseCtx;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(x0, y0, x1 - x0, y1 - y0);
    ctx.clip();
    forgetStyle();
    if (top) {
      ctx.clearRect(x0, y0, x1 - x0, y1 - y0);
      ctx.save();  // the band's clip alone, for fillBand
    } else {
      setFill(r, g, b, 1);
      ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
    }
    clipToStage();
  }
  // On the top canvas: the whole band, margins included, in a colour over the whole stage.
  function fillBand(r, g, b, a) {
    ctx.restore();
    forgetStyle();
    setFill(r, g, b, a);
    ctx.fillRect(band.x0, band.y0, band.x1 - band.x0, band.y1 - band.y0);
    ctx.save();
    clipToStage();
  }
  function endBand() {
    if (ctx === topCtx) ctx.restore();
    ctx.restore();
    ctx = baseCtx;
    forgetStyle();
  }
  // A frame is on the page: [bars rgb, edge rgb, cover rgba, top shown] (page_host.cpp).
  function shown(f) {
    colourPage(cssColour(f[0], f[1], f[2]), cssColour(f[3], f[4], f[5]));
    compose([f[6], f[7], f[8]], f[9], f[10] !== 0);
    presents++;
    painted = painting;
    painting = [];
    if (firstFrameMs === null) {
      firstFrameMs = performance.now();
      if (performance.mark) performance.mark('numblaze-first-frame');
      if (fontsAfterFirstFrame) setTimeout(loadFonts, 0);
    }
  }
  function roundRect(x, y, w, h, r, cr, cg, cb, ca) {
    setFill(cr, cg, cb, ca);
    if (r <= 0.5) {
      ctx.fillRect(x, y, w, h);
      return;
    }
    r = Math.min(r, w / 2, h / 2);
    ctx.beginPath();
    ctx.moveTo(x + r, y);
    ctx.arcTo(x + w, y, x + w, y + h, r);
    ctx.arcTo(x + w, y + h, x, y + h, r);
    ctx.arcTo(x, y + h, x, y, r);
    ctx.arcTo(x, y, x + w, y, r);
    ctx.closePath();
    ctx.fill();
  }
  function circle(cx, cy, r, cr, cg, cb, ca) {
    setFill(cr, cg, cb, ca);
    ctx.beginPath();
    ctx.arc(cx, cy, r, 0, 2 * Math.PI);
    ctx.fill();
  }
  // A vector shape: contours as [count, x, y, ...] in the unit square, filled as one path.
  function shape(x, y, w, h, outline, cr, cg, cb, ca) {
    setFill(cr, cg, cb, ca);
    ctx.beginPath();
    for (var i = 0; i < outline.length;) {
      var n = outline[i++];
      for (var j = 0; j < n; j++, i += 2) {
        var px = x + outline[i] * w, py = y + outline[i + 1] * h;
        if (j === 0) ctx.moveTo(px, py); else ctx.lineTo(px, py);
      }
      ctx.closePath();
    }
    ctx.fill('nonzero');
  }
  // Lines of a label: its own line feeds, and word wrapping where it would run out of its box
  // (a word longer than the box, such as a link, is broken where it reaches the edge).
  function lines(text, width) {
    var out = [];
    var fits = function (s) { return ctx.measureText(s).width <= width; };
    var paragraphs = text.split('\n');
    for (var i = 0; i < paragraphs.length; i++) {
      var p = paragraphs[i];
      if (!(width > 0) || fits(p)) {
        out.push(p);
        continue;
      }
      var words = p.split(' ');
      var line = '';
      for (var j = 0; j < words.length; j++) {
        var word = words[j];
        var next = line ? line + ' ' + word : word;
        if (fits(next)) {
          line = next;
          continue;
        }
        if (line) out.push(line);
        line = '';
        while (word && !fits(word)) {
          var n = word.length - 1;
          while (n > 1 && !fits(word.slice(0, n))) n--;
          out.push(word.slice(0, n));
          word = word.slice(n);
        }
        line = word;
      }
      out.push(line);
    }
    // A trailing line feed makes no empty last line.
    while (out.length > 1 && out[out.length - 1] === '') out.pop();
    return out;
  }
  // Every label is measured and drawn at one font size per weight, scaled to its own: the
  // browser sets up a font for each size it meets, a few milliseconds each on a slow phone,
  // and those two are set up while the module downloads (prepareCanvas).
  var FONT_SIZE = 100;
  function fontOf(bold) { return (bold ? 'bold ' : '') + FONT_SIZE + 'px ' + family; }
  // Where a label's lines go: the lines (measured at FONT_SIZE, `k` its scale to the label's
  // size), where each is anchored and how.
  function layoutText(x, y, w, h, str, size, bold, align, oneLine) {
    var font = fontOf(bold);
    if (font !== fontKey) { ctx.font = font; fontKey = font; }
    var k = size / FONT_SIZE;
    var ls;
    if (oneLine) {
      // Never wrapped; a font a little wider than the game's metrics (the system's, before
      // ours has loaded) is drawn a little smaller so the text keeps to its box.
      ls = [str.replace(/\n/g, '')];
      var wide = ctx.measureText(ls[0]).width * k;
      if (w > 0 && wide > w) {
        size = size * w / wide;
        k = size / FONT_SIZE;
      }
    } else {
      ls = lines(str, w / k);
    }
    var lineH = size * 1.17;
    var top = y + (h - lineH * ls.length) / 2;
    var tx = x + w / 2, anchor = 'center';
    if (align === 0) { tx = x; anchor = 'left'; }
    if (align === 2) { tx = x + w; anchor = 'right'; }
    ctx.textBaseline = 'middle';
    ctx.textAlign = anchor;
    return { lines: ls, k: k, lineH: lineH, top: top, tx: tx };
  }
  function text(x, y, w, h, str, size, bold, align, oneLine, cr, cg, cb, ca) {
    if (!str) return;
    var t = layoutText(x, y, w, h, str, size, bold, align, oneLine);
    setFill(cr, cg, cb, ca);
    ctx.save();
    ctx.translate(t.tx, t.top);
    ctx.scale(t.k, t.k);
    for (var i = 0; i < t.lines.length; i++) ctx.fillText(t.lines[i], 0, t.lineH * (i + 0.5) / t.k);
    ctx.restore();
  }
  // Where a label's glyphs fall, [x0, y0, x1, y1] in reference units: what its repaint covers.
  function textBox(x, y, w, h, str, size, bold, align, oneLine) {
    var t = layoutText(x, y, w, h, str, size, bold, align, oneLine);
    var box = [x, y, x + w, y + h];
    for (var i = 0; i < t.lines.length; i++) {
      var m = ctx.measureText(t.lines[i]);
      var base = t.top + t.lineH * (i + 0.5);
      box[0] = Math.min(box[0], t.tx - m.actualBoundingBoxLeft * t.k);
      box[1] = Math.min(box[1], base - m.actualBoundingBoxAscent * t.k);
      box[2] = Math.max(box[2], t.tx + m.actualBoundingBoxRight * t.k);
      box[3] = Math.max(box[3], base + m.actualBoundingBoxDescent * t.k);
    }
    return box;
  }

  // ---- fonts: the shipped DejaVu subset; until it is in, the system's sans-serif draws.
  // The page names the files (their names carry a content hash) in its numblaze-fonts block.
  // Kept by the service worker, they load at once; from the network they wait for the first
  // frame, so that on a slow line they do not hold up the module.
  var fontsAfterFirstFrame = false;
  function fontFaces() {
    var el = document.getElementById('numblaze-fonts');
    try { return el ? JSON.parse(el.textContent) : []; } catch (e) {
      console.warn('numblaze: the font list is not JSON; using the system sans-serif', e);
      return [];
    }
  }
  function loadFonts() {
    if (typeof FontFace !== 'function' || !document.fonts) return;
    var faces = fontFaces();
    if (!faces.length) return;
    var loads = faces.map(function (f) {
      var face = new FontFace('NumblazeSans', 'url(' + f[0] + ')', { weight: f[1] });
      return face.load().then(function (loaded) { return loaded; }, function (e) {
        console.warn('numblaze: font not loaded, using the system sans-serif', e);
        return null;
      });
    });
    // All at once, then one repaint: the repaint measures every label again, so no frame may
    // draw with a font it has not measured.
    Promise.all(loads).then(function (loaded) {
      var any = false;
      for (var i = 0; i < loaded.length; i++) if (loaded[i]) { document.fonts.add(loaded[i]); any = true; }
      if (any && running) Module._nb_web_repaint(1);
    });
  }

  function startFonts() {
    if (navigator.serviceWorker && navigator.serviceWorker.controller) loadFonts();
    else fontsAfterFirstFrame = true;
  }

  // ---- storage
  function storage() {
    try { return window.localStorage || null; } catch (e) { return null; }
  }
  function storageUsable() { return storage() ? 1 : 0; }
  function storageRead(key) {
    var s = storage();
    if (!s) return 0;
    var v;
    try { v = s.getItem(key); } catch (e) { return 0; }
    return v === null ? 0 : toWasm(v);
  }
  function storageWrite(key, value) {
    var s = storage();
    if (!s) return 0;
    try { s.setItem(key, value); return 1; } catch (e) { return 0; }
  }
  function storageRemove(key) {
    var s = storage();
    if (!s) return;
    try { s.removeItem(key); } catch (e) { /* nothing to keep */ }
  }
  // Another tab of this origin saved progress: the game takes in what it changed.
  function watchStorage() {
    window.addEventListener('storage', function (e) {
      if (running && (e.key === null || e.key === 'numblaze.progress')) Module._nb_web_store_changed();
      if (running && (e.key === null || e.key === 'numblaze.history')) Module._nb_web_history_changed();
    });
  }
  function askPersistence() {
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) {
        console.info('numblaze: persistent storage ' + (granted ? 'granted' : 'not granted'));
      }, function () {});
    }
  }

  // ---- notices in the page (never in the canvas: they must be readable and selectable)
  var noticeKinds = ['kept-aside', 'unreadable', 'not-saving', 'saving-again'];
  function notice(kind, message) {
    var box = document.getElementById('notices');
    if (!box) return;
    var name = noticeKinds[kind] || 'info';
    if (name === 'saving-again' || name === 'not-saving') {
      var old = box.querySelectorAll('[data-kind="not-saving"],[data-kind="saving-again"]');
      for (var i = 0; i < old.length; i++) old[i].remove();
    }
    var el = document.createElement('div');
    el.className = 'notice notice-' + name;
    el.dataset.kind = name;
    el.setAttribute('role', name === 'saving-again' ? 'status' : 'alert');
    var p = document.createElement('span');
    p.textContent = message;
    el.appendChild(p);
    var close = document.createElement('button');
    close.type = 'button';
    close.textContent = 'OK';
    close.setAttribute('aria-label', 'Dismiss');
    close.addEventListener('click', function () { el.remove(); tellNotices(); });
    el.appendChild(close);
    box.appendChild(el);
    if (name === 'saving-again') setTimeout(function () { el.remove(); tellNotices(); }, 4000);
    tellNotices();
    // A notice that holds the game waits for its OK, which the keyboard finds at once.
    if (el.getAttribute('role') === 'alert') { try { close.focus(); } catch (e) { /* not focusable */ } }
  }
  // While an alert is up the game is held and takes no input: a notice must not cost a
  // question (a passing "saving again" status does not hold it).
  function tellNotices() {
    var box = document.getElementById('notices');
    var holding = box ? box.querySelectorAll('[role="alert"]').length : 0;
    if (running) Module._nb_web_notice_shown(holding > 0 ? 1 : 0);
  }

  // ---- sounds, synthesised; the context starts on the first gesture
  var audio = null;
  var sounds = [];  // the last clips played, for tests
  function unlockAudio() {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    try {
      if (!audio) audio = new AC();
      if (audio.state === 'suspended') audio.resume();
    } catch (e) { audio = null; }
  }
  function sound(clip) {
    sounds.push(clip);
    if (sounds.length > 50) sounds.shift();
    if (!audio || audio.state !== 'running') return;
    var t = audio.currentTime;
    var osc = audio.createOscillator();
    var gain = audio.createGain();
    if (clip === 'buzz') {
      // A soft low buzz: a triangle wave, a little vibrato, gently in and out.
      osc.type = 'triangle';
      osc.frequency.setValueAtTime(140, t);
      osc.frequency.linearRampToValueAtTime(110, t + 0.28);
      gain.gain.setValueAtTime(0.0001, t);
      gain.gain.linearRampToValueAtTime(0.22, t + 0.03);
      gain.gain.exponentialRampToValueAtTime(0.0001, t + 0.3);
    } else {
      // A light tap: a short, high sine blip.
      osc.type = 'sine';
      osc.frequency.setValueAtTime(1100, t);
      osc.frequency.exponentialRampToValueAtTime(700, t + 0.06);
      gain.gain.setValueAtTime(0.0001, t);
      gain.gain.linearRampToValueAtTime(0.18, t + 0.005);
      gain.gain.exponentialRampToValueAtTime(0.0001, t + 0.08);
    }
    osc.connect(gain);
    gain.connect(audio.destination);
    osc.start(t);
    osc.stop(t + 0.35);
  }

  // ---- the accessibility layer: the scene's buttons as real buttons over the canvas (which is
  // presentation only), in the game's reading order, each named by the game. They take no
  // pointer (a tap goes to the canvas, where the game shows the press); a screen reader's
  // activation or Enter on a focused one is a player's tap at its middle. What the game
  // announces goes to a polite live region and, with the voice option, to speech.
  var mirrors = [];
  function placeMirrors() {
    var root = document.getElementById('a11y');
    if (!root) return;
    var k = view.cssW / view.pixelW;
    for (var i = 0; i < mirrors.length; i++) {
      var b = root.children[i];
      var m = mirrors[i];
      b.style.left = ((view.ox + m.x * view.scale) * k) + 'px';
      b.style.top = ((view.oy + m.y * view.scale) * k) + 'px';
      b.style.width = (m.w * view.scale * k) + 'px';
      b.style.height = (m.h * view.scale * k) + 'px';
    }
  }
  function mirrorTarget(el) { return el && el.parentNode && el.parentNode.id === 'a11y' ? el.dataset.target : null; }
  // A mirror: a button, or for what takes no press (a test banner) a named picture.
  function newMirror(picture) {
    if (picture) {
      var p = document.createElement('div');
      p.setAttribute('role', 'img');
      return p;
    }
    var b = document.createElement('button');
    b.type = 'button';
    b.addEventListener('click', function (e) {
      var id = mirrorTarget(e.currentTarget);
      if (!id) return;
      unlockAudio();
      withString(id, function (s) { Module._nb_web_activate(s, performance.now()); });
    });
    b.addEventListener('focus', function (e) {
      var id = mirrorTarget(e.currentTarget);
      if (id) withString(id, function (s) { Module._nb_web_focus_on(s); });
    });
    return b;
  }
  var opener = null;  // the mirror focused when an overlay (a dialog) opened over the game
  function a11yButtons(json) {
    var root = document.getElementById('a11y');
    if (!root) return;
    var wasDialog = root.getAttribute('role') === 'dialog';
    var hadFocus = mirrorTarget(document.activeElement);
    try { mirrors = JSON.parse(json); } catch (e) { mirrors = []; }
    while (root.children.length > mirrors.length) root.lastChild.remove();
    for (var i = 0; i < mirrors.length; i++) {
      var b = root.children[i];
      var tag = mirrors[i].picture ? 'DIV' : 'BUTTON';
      if (!b || b.tagName !== tag) {
        var made = newMirror(mirrors[i].picture);
        if (b) root.replaceChild(made, b); else root.appendChild(made);
        b = made;
      }
      b.dataset.target = mirrors[i].id;
      if (mirrors[i].picture) b.setAttribute('aria-label', mirrors[i].name);
      else if (b.textContent !== mirrors[i].name) b.textContent = mirrors[i].name;
    }
    // The share sheet or an ad over the game: the layer is a modal dialog of its name, and a
    // focus that was on the layer goes into it; once closed, back to where it was.
    var dialog = mirrors.length && mirrors[0].dialog;
    if (dialog) {
      root.setAttribute('role', 'dialog');
      root.setAttribute('aria-modal', 'true');
      root.setAttribute('aria-label', dialog);
      if (!wasDialog) opener = hadFocus;
    } else if (wasDialog) {
      root.removeAttribute('role');
      root.removeAttribute('aria-modal');
      root.removeAttribute('aria-label');
    }
    placeMirrors();
    if (hadFocus && dialog && !wasDialog && root.firstChild.tagName === 'BUTTON') root.firstChild.focus();
    if (hadFocus && wasDialog && !dialog) {
      if (opener) focusMirror(opener);
      opener = null;
    }
    var focused = mirrorTarget(document.activeElement);
    // The focused mirror may now stand for another button: the game's ring follows it.
    if (focused) withString(focused, function (s) { Module._nb_web_focus_on(s); });
  }
  function focusMirror(id) {
    var root = document.getElementById('a11y');
    if (!root || !id) return;
    for (var i = 0; i < root.children.length; i++)
      if (root.children[i].dataset.target === id) { root.children[i].focus(); return; }
  }
  var spoken = [];  // what the voice said, for tests
  var said = [];    // what the live region announced, for tests
  function canSpeak() {
    if (typeof window.speechSynthesis === 'undefined' || typeof window.SpeechSynthesisUtterance !== 'function') return 0;
    try { return window.speechSynthesis.getVoices().length > 0 ? 1 : 0; } catch (e) { return 0; }
  }
  function announce(text, speak) {
    said.push(text);
    if (said.length > 50) said.shift();
    var region = document.getElementById('announce');
    if (region) {
      var line = document.createElement('p');
      line.textContent = text;
      region.appendChild(line);
      while (region.children.length > 4) region.firstChild.remove();
    }
    if (speak && canSpeak()) {
      spoken.push(text);
      if (spoken.length > 50) spoken.shift();
      try { window.speechSynthesis.speak(new window.SpeechSynthesisUtterance(text)); } catch (e) { /* no voice now */ }
    }
  }
  // The Options screen's choices, apart from progress.
  function optionsRead() {
    var s = storage();
    if (!s) return 0;
    var v;
    try { v = s.getItem('numblaze.options'); } catch (e) { return 0; }
    return v === null ? 0 : toWasm(v);
  }
  function optionsWrite(text) {
    var s = storage();
    if (!s) return;
    try {
      if (text) s.setItem('numblaze.options', text); else s.removeItem('numblaze.options');
    } catch (e) { console.warn('numblaze: the options are not kept', e); }
  }

  // ---- share and clipboard
  function shareData(title, text, url) {
    var data = { title: title, text: text };
    if (/^https?:\/\//i.test(url)) data.url = url;
    else if (url) data.text = text + url;
    return data;
  }
  function canShare(title, text, url) {
    if (typeof navigator.share !== 'function') return 0;
    if (typeof navigator.canShare === 'function') {
      try { return navigator.canShare(shareData(title, text, url)) ? 1 : 0; } catch (e) { return 0; }
    }
    return 1;
  }
  function share(title, text, url) {
    var p;
    try { p = navigator.share(shareData(title, text, url)); } catch (e) { p = Promise.reject(e); }
    p.then(function () {}, function (e) {
      // The player closing the sheet is an answer; anything else gets our own sheet.
      if (e && e.name === 'AbortError') return;
      console.warn('numblaze: Web Share refused', e);
      Module._nb_web_share_failed(performance.now());
    });
  }
  function copyByCommand(text) {
    var area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.appendChild(area);
    area.select();
    var ok = false;
    try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
    area.remove();
    return ok;
  }
  // ---- export: a file of the game's offered as a download (the history's CSV)
  var downloads = [];
  function download(name, mime, content) {
    try {
      var blob = new Blob([content], { type: mime });
      var url = URL.createObjectURL(blob);
      var a = document.createElement('a');
      a.href = url;
      a.download = name;
      a.style.display = 'none';
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      downloads.push({ name: name, mime: mime, content: content });
      return 1;
    } catch (e) {
      console.warn('numblaze: the download could not start: ' + e);
      return 0;
    }
  }
  function copy(text) {
    var done = function (ok) { Module._nb_web_copy_finished(ok ? 1 : 0, performance.now()); };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(function () { done(true); },
        function () { done(copyByCommand(text)); });
    } else {
      setTimeout(function () { done(copyByCommand(text)); }, 0);
    }
  }

  // ---- where this page lives: what the share button invites friends to, when on the web
  function pageAddress() {
    var l = window.location;
    if (!/^https?:$/.test(l.protocol)) return 0;
    return toWasm(l.origin + l.pathname);
  }

  // ---- config: a JSON block in the page
  var config = null;
  function configValue(key) {
    if (config === null) {
      config = {};
      var el = document.getElementById('numblaze-config');
      if (el) {
        try { config = JSON.parse(el.textContent) || {}; } catch (e) {
          console.warn('numblaze: the config block is not JSON; using the defaults', e);
        }
      }
    }
    if (!Object.prototype.hasOwnProperty.call(config, key)) return 0;
    var v = config[key];
    return toWasm(typeof v === 'string' ? v : JSON.stringify(v));
  }

  // ---- page events
  var keyCodes = {
    ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Enter: 6, NumpadEnter: 6, ' ': 7,
    '1': 8, '2': 9, Escape: 10, p: 11, P: 11
  };
  function canvasPoint(e) {
    var r = canvas.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  }
  function measure() {
    Module._nb_web_resize(canvas.clientWidth, canvas.clientHeight, window.devicePixelRatio || 1);
  }
  // Away: the page is hidden, or the "turn your phone" card covers the game (index.html shows
  // it when a phone is on its side). Either pauses the game as a hidden page does.
  function away() {
    if (document.hidden) return true;
    var card = document.getElementById('turn');
    return !!card && getComputedStyle(card).display !== 'none';
  }
  var wasAway = false;
  function checkAway() {
    var now = away();
    if (now === wasAway) return;
    wasAway = now;
    // Hidden, the game asks for no frames; shown again, it runs one at once and asks anew.
    Module._nb_web_visibility(now ? 1 : 0, performance.now());
  }
  // The next frame, when the game wants one (wantFrame, after each frame it runs): 1 at the
  // next animation frame, 2 after `ms` (a timer: nothing moves until then), 0 only on input.
  var frameAsked = 0;
  var timer = 0;
  var framesAsked = 0;
  // Held (numblaze.hold, for tests): the frames asked for wait, and the picture stays.
  var held = false, heldFrame = false;
  function frameNow(t) {
    if (held) heldFrame = true;
    else if (running) Module._nb_web_frame(t);
  }
  function animationFrame(t) {
    frameAsked = 0;
    frameNow(t);
  }
  function timerFrame() {
    timer = 0;
    frameNow(performance.now());
  }
  function wantFrame(kind, ms) {
    if (timer) { clearTimeout(timer); timer = 0; }
    if (kind === 1) {
      if (!frameAsked) { frameAsked = requestAnimationFrame(animationFrame); framesAsked++; }
    } else if (kind === 2 && !frameAsked) {
      // A timer never fires early; the extra millisecond keeps it from coming just before.
      timer = setTimeout(timerFrame, Math.ceil(ms) + 1);
    }
  }
  // One history entry of the game's own while a scene other than the menu is up.
  var awayFromMenu = false, skipPop = false;
  function sceneShown(scene, menu) {
    var entry = history.state && history.state.numblaze;
    if (!menu) {
      if (!entry) history.pushState({ numblaze: scene }, '');
      else history.replaceState({ numblaze: scene }, '');
      awayFromMenu = true;
    } else {
      awayFromMenu = false;
      if (entry) {
        // Home by the game's own buttons: the entry goes, so Back from the menu leaves.
        skipPop = true;
        history.back();
      }
    }
  }
  function context(c) { return c.getContext('2d', { alpha: false, desynchronized: true }); }
  // The canvas's pixels are made while the module downloads: their first use costs a slow
  // phone some 30 ms, which would otherwise come before the first frame. The size is the one
  // the game gives the canvas (viewport.cpp): its CSS box at the pixel ratio, at most 3. Only
  // in idle time and before the game has started: a canvas sized again is cleared.
  function prepareCanvas() {
    var c = document.getElementById('game');
    if (canvas || !c || !c.getContext) return;
    var dpr = Math.min(window.devicePixelRatio || 1, 3);
    c.width = Math.max(1, Math.round(c.clientWidth * dpr));
    c.height = Math.max(1, Math.round(c.clientHeight * dpr));
    var x = context(c);
    if (!x) return;
    x.fillRect(0, 0, 1, 1);
    // The fonts the labels are measured in, set up now rather than in the first frame.
    [false, true].forEach(function (bold) {
      x.font = fontOf(bold);
      x.measureText('Numblaze 0123456789');
    });
  }
  function start() {
    canvas = document.getElementById('game');
    baseCtx = ctx = context(canvas);
    topCanvas = document.getElementById('game-top');
    topCtx = topCanvas.getContext('2d', { desynchronized: true });
    cover = document.getElementById('cover');
    // A canvas the browser lost (a GPU reset) comes back blank; only changes would be painted.
    [canvas, topCanvas].forEach(function (c) {
      c.addEventListener('contextrestored', function () {
        forgetStyle();
        if (running) Module._nb_web_repaint(1);
      });
    });
    running = true;
    // The primary pointer's press, moves and release go to the game, which taps what the
    // press and the release both land on. The mouse also hovers; a finger or a pen does not.
    var downs = {};
    canvas.addEventListener('pointerdown', function (e) {
      if (!e.isPrimary || (e.pointerType === 'mouse' && e.button !== 0)) return;
      downs[e.pointerId] = true;
      // The release comes back here even when it happens off the canvas.
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
      if (e.pointerType === 'mouse') unlockAudio();
      var p = canvasPoint(e);
      Module._nb_web_pointer_down(e.pointerId, p[0], p[1]);
    });
    canvas.addEventListener('pointermove', function (e) {
      if (!e.isPrimary || (e.pointerType !== 'mouse' && !downs[e.pointerId])) return;
      var p = canvasPoint(e);
      Module._nb_web_pointer_move(e.pointerId, p[0], p[1]);
    });
    // The tap is taken on release, where every browser counts it as the player's gesture:
    // the frame it runs may start a Web Share or a clipboard write.
    canvas.addEventListener('pointerup', function (e) {
      if (!downs[e.pointerId]) return;
      delete downs[e.pointerId];
      unlockAudio();
      var p = canvasPoint(e);
      Module._nb_web_pointer_up(e.pointerId, p[0], p[1], performance.now());
      if (e.pointerType !== 'mouse') Module._nb_web_pointer_leave(e.pointerId);
    });
    canvas.addEventListener('pointercancel', function (e) {
      delete downs[e.pointerId];
      Module._nb_web_pointer_cancel(e.pointerId);
    });
    canvas.addEventListener('pointerleave', function (e) {
      if (e.pointerType === 'mouse' && !downs[e.pointerId]) Module._nb_web_pointer_leave(e.pointerId);
    });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    window.addEventListener('keydown', function (e) {
      var t = e.target;
      var onMirror = !!mirrorTarget(t);
      if (t && !onMirror && t !== document.body && t !== canvas && t !== document.documentElement) return;
      if (e.ctrlKey || e.metaKey || e.altKey) return;
      // On a mirror, Tab, Enter and Space are the browser's own: they move the focus among the
      // mirrors in the game's order and press the focused one.
      if (onMirror && (e.key === 'Tab' || e.key === 'Enter' || e.key === ' ' || e.key === 'NumpadEnter')) return;
      // Tab from the page itself goes to the first mirror, as the browser does.
      if (!onMirror && e.key === 'Tab' && mirrors.length) return;
      var code = e.key === 'Tab' ? (e.shiftKey ? 5 : 4) : keyCodes[e.key];
      if (code === undefined && (e.code === 'Numpad1' || e.code === 'Numpad2')) code = e.code === 'Numpad1' ? 8 : 9;
      if (code === undefined) return;
      if (e.key !== 'Escape') unlockAudio();
      if (Module._nb_web_key(code, e.repeat ? 1 : 0, performance.now())) e.preventDefault();
      // The arrows move the game's ring; the browser's focus goes with it.
      if (onMirror && code <= 3) focusMirror(string(function () { return Module._nb_web_focus(); }));
    });
    // The player's reduced-motion wish, now and whenever it changes.
    if (window.matchMedia) {
      var motion = window.matchMedia('(prefers-reduced-motion: reduce)');
      var tell = function () { Module._nb_web_reduced_motion(motion.matches ? 1 : 0); };
      tell();
      if (motion.addEventListener) motion.addEventListener('change', tell);
      else if (motion.addListener) motion.addListener(tell);
    }
    // Back from a question or a level comes to the game, which goes home as its pause card
    // does; from the menu it leaves the page as usual.
    window.addEventListener('popstate', function () {
      if (skipPop) {
        // The game's own step back; a scene that came up meanwhile takes an entry again.
        skipPop = false;
        if (awayFromMenu && !(history.state && history.state.numblaze)) history.pushState({ numblaze: 'game' }, '');
        return;
      }
      if (awayFromMenu) { awayFromMenu = false; Module._nb_web_back(performance.now()); }
    });
    document.addEventListener('visibilitychange', checkAway);
    window.addEventListener('resize', function () { measure(); checkAway(); });
    if (typeof ResizeObserver === 'function') new ResizeObserver(measure).observe(canvas);
    measure();
    watchStorage();
    tellNotices();  // notices the store gave before the page's events were wired
    askPersistence();
    checkAway();
  }

  // ---- for tests and the curious: read-only looks at the running game
  function rect(name) {
    var p = withString(name, function (s) { return Module._nb_web_object_rect(s); });
    if (!p) return null;
    var f = HEAPF32.subarray(p >> 2, (p >> 2) + 15);
    var colour = function (i) { return f[i] < 0 ? null : [f[i], f[i + 1], f[i + 2], f[i + 3]]; };
    var r = {
      active: f[1] !== 0, x: f[2], y: f[3], w: f[4], h: f[5], text: colour(6), image: colour(10),
      interactable: f[14] < 0 ? null : f[14] !== 0
    };
    var b = canvas.getBoundingClientRect();
    var k = view.cssW / view.pixelW;
    r.client = {
      x: b.left + (view.ox + r.x * view.scale) * k,
      y: b.top + (view.oy + r.y * view.scale) * k,
      w: r.w * view.scale * k,
      h: r.h * view.scale * k
    };
    r.client.cx = r.client.x + r.client.w / 2;
    r.client.cy = r.client.y + r.client.h / 2;
    return r;
  }
  function string(f) {
    var p = f();
    return p ? UTF8ToString(p) : null;
  }
  window.numblaze = {
    rect: rect,
    store: function (key) {
      return withString(key, function (s) {
        return Module._nb_web_store_has(s) ? Module._nb_web_store_get(s) : null;
      });
    },
    scene: function () { return string(function () { return Module._nb_web_scene(); }); },
    sceneExists: function (name) {
      return withString(name, function (s) { return Module._nb_web_scene_exists(s) !== 0; });
    },
    text: function (name) {
      return withString(name, function (s) { return string(function () { return Module._nb_web_text(s); }); });
    },
    refToClient: function (x, y) {
      var b = canvas.getBoundingClientRect();
      var k = view.cssW / view.pixelW;
      return { x: b.left + (view.ox + x * view.scale) * k, y: b.top + (view.oy + y * view.scale) * k };
    },
    focus: function () { return string(function () { return Module._nb_web_focus(); }); },
    // The dice on the table: [{x, y, face, width}] in world units, in the order thrown.
    dice: function () {
      var p = Module._nb_web_dice();
      if (!p) return [];
      var f = HEAPF32.subarray(p >> 2, (p >> 2) + 33);
      var out = [];
      for (var i = 0; i < f[0]; i++) out.push({ x: f[1 + 4 * i], y: f[2 + 4 * i], face: f[3 + 4 * i], width: f[4 + 4 * i] });
      return out;
    },
    sheet: function () {
      return ['closed', 'open', 'copying', 'copied', 'refused'][Module._nb_web_sheet_state()];
    },
    frames: function () { return Module._nb_web_frames(); },
    framesAsked: function () { return framesAsked; },
    sceneLoads: function () { return Module._nb_web_scene_loads(); },
    firstFrameMs: function () { return firstFrameMs; },
    presents: function () { return presents; },
    // The bands the last frame drawn painted, in canvas pixels, each with its canvas ('base'
    // or 'top').
    painted: function () { return painted.slice(); },
    // How the page composes the picture: the cover over the base canvas ([r, g, b, a], 0..1,
    // or null) and whether the top canvas is shown over it.
    layers: function () { return { cover: layers.cover && layers.cover.slice(), top: layers.top }; },
    // The picture on screen painted again from nothing (as when the fonts arrive): what a
    // repaint of only the changed parts must equal. With { layers: false }, this frame and
    // the ones after go on the base canvas alone (until a repaint without it), as one canvas
    // shows them.
    repaint: function (o) { if (running) Module._nb_web_repaint(o && o.layers === false ? 0 : 1); },
    // On: no frame runs and the picture stays until it is off again (then the frame asked
    // for meanwhile runs).
    hold: function (on) {
      held = !!on;
      if (!held && heldFrame) { heldFrame = false; frameNow(performance.now()); }
    },
    sounds: function () { return sounds.slice(); },
    said: function () { return said.slice(); },
    spoken: function () { return spoken.slice(); },
    downloads: function () { return downloads.slice(); },
    ready: false
  };

  return {
    prepareCanvas: prepareCanvas, start: start, resize: resize, paintBand: paintBand, fillBand: fillBand, endBand: endBand,
    shown: shown, roundRect: roundRect, circle: circle, text: text, textBox: textBox, shape: shape, startFonts: startFonts, storageUsable: storageUsable, storageRead: storageRead,
    storageWrite: storageWrite, storageRemove: storageRemove, notice: notice, sound: sound,
    canShare: canShare, share: share, copy: copy, configValue: configValue, pageAddress: pageAddress,
    sceneShown: sceneShown, wantFrame: wantFrame,
    a11yButtons: a11yButtons, announce: announce, canSpeak: canSpeak, optionsRead: optionsRead,
    optionsWrite: optionsWrite, download: download,
    ready: function () { window.numblaze.ready = true; }
  };
})();
// The module's data comes with the page (app/web/assemble.mjs): it goes into memory once the
// module is instantiated, before anything in it runs.
addOnPreRun(function () {
  var data = window.numblazeModuleData;
  if (!data) return;
  for (var i = 0, bytes = data.bytes; i < bytes.length; i++) HEAPU8[data.at + i] = bytes.charCodeAt(i);
  window.numblazeModuleData = null;
});
if (window.requestIdleCallback) requestIdleCallback(nbPage.prepareCanvas);
nbPage.startFonts();
