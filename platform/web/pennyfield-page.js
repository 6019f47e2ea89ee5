// The page around the game: checks for WebGL, fetches the game's data in bundles (the first with
// a loading bar, the rest in the background), loads the fonts, mounts the saved settings from
// IndexedDB, sizes the canvas, then starts the game and hands it pointers, touches, keys, the
// page's visibility and size. Web Audio and the canvas text the game asks for live here too.
// window.pennyfield.dump() and .trace() are the driver's dump and trace (docs/driver.md).
(function () {
  "use strict";
  var Module = window.Module = {};
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var started = performance.now();

  // What the host page set: window.pennyfieldConfig, then the address's query (?lang=fr&sound=off).
  var config = {};
  var given = window.pennyfieldConfig || {};
  ["lang", "access", "sound"].forEach(function (k) { if (given[k] != null) config[k] = String(given[k]); });
  var query = new URLSearchParams(location.search);
  // seed, step=fixed and stopAt are for tests: the game's random seed, 1/60 s a frame, a time to hold at.
  ["lang", "access", "sound", "seed", "step", "stopAt"].forEach(function (k) { if (query.has(k)) config[k] = query.get(k); });
  config.browserLang = (navigator.language || "en").slice(0, 2).toLowerCase();

  function hasWebGL() {
    try {
      var c = document.createElement("canvas");
      return !!(window.WebGLRenderingContext && (c.getContext("webgl") || c.getContext("experimental-webgl")));
    } catch (e) {
      return false;
    }
  }
  function noWebGL() {
    loading.style.display = "none";
    document.getElementById("stage").style.display = "none";
    document.getElementById("nowebgl").style.display = "block";
  }
  if (!hasWebGL()) {
    noWebGL();
    return;
  }

  // ---- the canvas: the game's 4:3 picture as large as fits, as the desktop window shows it,
  // between bars, sharp on dense screens (the drawing buffer counts device pixels) ------------
  var aspect = 4 / 3;
  function fitCanvas() {
    var w = window.innerWidth, h = window.innerHeight;
    var cw = w, ch = Math.round(w / aspect);
    if (ch > h) { ch = h; cw = Math.round(h * aspect); }
    canvas.style.width = cw + "px";
    canvas.style.height = ch + "px";
    var dpr = window.devicePixelRatio || 1;
    var bw = Math.max(1, Math.round(cw * dpr)), bh = Math.max(1, Math.round(ch * dpr));
    if (canvas.width !== bw || canvas.height !== bh) {
      canvas.width = bw;
      canvas.height = bh;
      return true;
    }
    return false;
  }
  fitCanvas();

  // ---- text through a 2D canvas ------------------------------------------------------------
  var textCanvas = document.createElement("canvas");
  var textCtx = textCanvas.getContext("2d", { willReadFrequently: true });
  var fonts = {};
  var textPixels = null;
  function breaksAnywhere(c) { return c >= 0x2e80 && !(c >= 0xac00 && c < 0xd7b0); }
  function wrapParagraph(para, wrap) {
    if (wrap <= 0 || textCtx.measureText(para).width <= wrap) return [para];
    var chars = Array.from(para), pieces = [], i = 0;
    while (i < chars.length) {
      var j = i;
      if (breaksAnywhere(chars[j].codePointAt(0))) j++;
      else while (j < chars.length && chars[j] !== " " && !breaksAnywhere(chars[j].codePointAt(0))) j++;
      while (j < chars.length && chars[j] === " ") j++;
      pieces.push(chars.slice(i, j).join(""));
      i = j;
    }
    var lines = [], line = "";
    pieces.forEach(function (p) {
      var trial = (line + p).replace(/ +$/, "");
      if (line === "" || textCtx.measureText(trial).width <= wrap) {
        line += p;
        if (textCtx.measureText(trial).width > wrap) {
          // A single word wider than the box: cut where it stops fitting.
          var part = "";
          Array.from(trial).forEach(function (c) {
            if (part !== "" && textCtx.measureText(part + c).width > wrap) { lines.push(part); part = ""; }
            part += c;
          });
          line = part;
        }
      } else {
        lines.push(line.replace(/ +$/, ""));
        line = p;
      }
    });
    if (line !== "") lines.push(line.replace(/ +$/, ""));
    return lines;
  }
  var text = {
    register: function (family, path) {
      if (fonts[family]) return;
      fonts[family] = "loading";
      loadFont(family, path);
    },
    layout: function (str, families, px, wrap, align, rtl) {
      var font = px + "px " + families;
      textCtx.font = font;
      var lines = [];
      str.replace(/\r/g, "").split("\n").forEach(function (p) { lines = lines.concat(wrapParagraph(p, wrap)); });
      var m = textCtx.measureText("Hg");
      var ascent = Math.ceil(m.fontBoundingBoxAscent || px * 0.9), descent = Math.ceil(m.fontBoundingBoxDescent || px * 0.25);
      var height = ascent + descent;
      var widths = lines.map(function (l) { return Math.ceil(textCtx.measureText(l).width); });
      var maxW = Math.max.apply(null, widths.concat([0]));
      var H = height * (lines.length - 1) + height;
      if (maxW <= 0 || maxW > 16384 || H > 16384) return 0;
      textCanvas.width = maxW;
      textCanvas.height = H;
      textCtx.font = font;
      textCtx.fillStyle = "#fff";
      textCtx.textBaseline = "alphabetic";
      textCtx.textAlign = "left";
      textCtx.direction = rtl ? "rtl" : "ltr";
      textCtx.clearRect(0, 0, maxW, H);
      lines.forEach(function (l, i) {
        var x = align === 1 ? (maxW - widths[i]) / 2 : align === 2 ? maxW - widths[i] : 0;
        textCtx.fillText(l, Math.round(x), i * height + ascent);
      });
      textPixels = textCtx.getImageData(0, 0, maxW, H).data;
      return maxW | (H << 16);
    },
    take: function (out) {
      var src = textPixels;
      if (!src) return;
      var n = Math.min(out.length, src.length);
      for (var i = 0; i < n; i += 4) {
        var a = src[i + 3];
        out[i] = a; out[i + 1] = a; out[i + 2] = a; out[i + 3] = a;  // white, premultiplied
      }
      textPixels = null;
    },
  };
  function loadFont(family, path) {
    var bytes;
    try {
      bytes = Module.FS.readFile(path);
    } catch (e) {
      fonts[family] = "later";  // its bundle has not arrived: tried again when it does
      return Promise.resolve();
    }
    var face = new FontFace(family, bytes);
    return face.load().then(function () {
      document.fonts.add(face);
      fonts[family] = "ok";
    }, function () {
      fonts[family] = "failed";
      Module._pennyfield_log && Module.ccall("pennyfield_log", null, ["string"], ["fonts: cannot read '" + path + "'"]);
    });
  }
  function familyFor(path) {
    var base = path.slice(path.lastIndexOf("/") + 1).replace(/\.[^.]*$/, "");
    return "pf-" + base.replace(/[^A-Za-z0-9-]/g, "");
  }

  // ---- sound through Web Audio --------------------------------------------------------------
  var audio = (function () {
    var ctx = null, musicGain, fxGain, buffers = new Map(), voices = new Map(), music = null;
    var volumes = [1, 1], pendingMusic = null, useClock = 0, failed = new Set();
    var kHeadroom = 0.8;
    function log(line) { Module.ccall("pennyfield_log", null, ["string"], [line]); }
    function unlock() {
      if (ctx) { if (ctx.state === "suspended" && !document.hidden) ctx.resume(); return; }
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      ctx = new AC();
      // The master limiter: nothing passes above 0.89 of full scale, as on the desktop.
      var limiter = ctx.createDynamicsCompressor();
      limiter.threshold.value = -1; limiter.knee.value = 0; limiter.ratio.value = 20;
      limiter.attack.value = 0.002; limiter.release.value = 0.1;
      limiter.connect(ctx.destination);
      musicGain = ctx.createGain(); musicGain.gain.value = volumes[0]; musicGain.connect(limiter);
      fxGain = ctx.createGain(); fxGain.gain.value = volumes[1]; fxGain.connect(limiter);
      ctx.resume();
      if (pendingMusic) { var p = pendingMusic; pendingMusic = null; playMusic(p.path, p.loop); }
    }
    function buffer(path) {
      var b = buffers.get(path);
      b = b || { promise: null, buffer: null, last: 0 };
      buffers.set(path, b);
      b.last = ++useClock;
      if (!b.promise) {
        var bytes;
        try { bytes = Module.FS.readFile(path); } catch (e) { bytes = null; }
        b.promise = !bytes ? Promise.resolve(null) : ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
          .then(function (d) { b.buffer = d; return d; }, function () { return null; })
          .then(function (d) {
            if (!d && !failed.has(path)) { failed.add(path); log("sound: cannot decode '" + path + "'"); }
            if (!d) buffers.delete(path);
            return d;
          });
      }
      return b.promise;
    }
    function start(v, dest) {
      var src = ctx.createBufferSource();
      src.buffer = v.buffer;
      src.loop = v.loop;
      var g = ctx.createGain();
      g.gain.value = kHeadroom;
      src.connect(g).connect(dest);
      var d = v.buffer.duration;
      var at = v.loop ? v.offset % d : Math.min(v.offset, d);
      src.onended = function () {
        if (v.source === src && !v.paused) { v.ended = true; if (v.id != null) voices.delete(v.id); else if (music === v) music = null; }
      };
      src.start(0, at);
      v.startedAt = ctx.currentTime - at;
      v.source = src;
    }
    function halt(v) {
      if (!v.source) return;
      var src = v.source;
      v.source = null;
      try { src.stop(); } catch (e) { /* not started */ }
    }
    function pause(v) {
      if (v.paused || v.ended) return;
      if (v.source) v.offset = ctx.currentTime - v.startedAt;
      v.paused = true;
      halt(v);
    }
    function resume(v, dest) {
      if (!v.paused || v.ended) return;
      v.paused = false;
      if (v.buffer) start(v, dest);
    }
    function launch(v, dest) {
      buffer(v.path).then(function (d) {
        if (v.ended) return;
        if (!d) { v.ended = true; if (v.id != null) voices.delete(v.id); else if (music === v) music = null; return; }
        v.buffer = d;
        if (!v.paused) start(v, dest);
      });
    }
    function playMusic(path, loop) {
      if (music) { music.ended = true; halt(music); music = null; }
      if (!ctx) { pendingMusic = { path: path, loop: loop }; return 1; }
      music = { id: null, path: path, loop: loop, offset: 0, paused: false, ended: false, source: null };
      launch(music, musicGain);
      return 1;
    }
    return {
      // What sounds now (the browser tests and the page's host may ask).
      state: function () {
        var n = 0;
        voices.forEach(function (v) { if (v.source) n++; });
        if (music && music.source) n++;
        return { state: ctx ? ctx.state : "none", sounding: n };
      },
      unlock: unlock,
      suspend: function () { if (ctx) ctx.suspend(); },
      resume: function () { if (ctx) ctx.resume(); },
      playMusic: playMusic,
      musicOp: function (op) {
        if (op === 0) {
          pendingMusic = null;
          if (music) { music.ended = true; halt(music); music = null; }
        } else if (op === 1) {
          if (music) pause(music); else if (pendingMusic) pendingMusic.paused = true;
        } else if (op === 2) {
          if (music) resume(music, musicGain); else if (pendingMusic) pendingMusic.paused = false;
        }
      },
      musicPlaying: function () {
        if (pendingMusic) return pendingMusic.paused ? 0 : 1;
        return music && !music.paused && !music.ended ? 1 : 0;
      },
      volume: function (which, v) {
        volumes[which] = v;
        if (ctx) (which === 0 ? musicGain : fxGain).gain.value = v;
      },
      playEffect: function (id, path, loop) {
        // Before the first touch the browser lets nothing sound: the effect is over at once.
        if (!ctx) return 1;
        var v = { id: id, path: path, loop: loop, offset: 0, paused: false, ended: false, source: null };
        voices.set(id, v);
        launch(v, fxGain);
        return 1;
      },
      effectOp: function (op, id) {
        if (op === 0) {
          var v = voices.get(id);
          if (v) { v.ended = true; halt(v); voices.delete(id); }
        } else if (op === 1) {
          voices.forEach(function (v) { v.ended = true; halt(v); });
          voices.clear();
        } else if (op === 2) {
          voices.forEach(pause);
        } else if (op === 3) {
          voices.forEach(function (v) { resume(v, fxGain); });
        }
      },
      preload: function (path) { if (ctx) buffer(path); return 1; },
      playingIds: function () { return Array.from(voices.keys()); },
      bytes: function () {
        var n = 0;
        buffers.forEach(function (b) { if (b.buffer) n += b.buffer.length * b.buffer.numberOfChannels * 4; });
        return n;
      },
      release: function (budget) {
        var inUse = new Set();
        voices.forEach(function (v) { inUse.add(v.path); });
        if (music) inUse.add(music.path);
        var kept = Array.from(buffers.entries()).filter(function (e) { return e[1].buffer; })
          .sort(function (a, b) { return b[1].last - a[1].last; });
        var total = 0;
        kept.forEach(function (e) {
          var size = e[1].buffer.length * e[1].buffer.numberOfChannels * 4;
          if (inUse.has(e[0]) || total + size <= budget) total += size;
          else buffers.delete(e[0]);
        });
      },
    };
  })();

  // ---- saved settings in IndexedDB ------------------------------------------------------------
  var storageWarned = false, syncing = false, syncAgain = false, storageOk = true;
  function storageProblem() {
    storageOk = false;
    if (storageWarned) return;
    storageWarned = true;
    console.warn("pennyfield: the browser's storage is full or turned off: settings last for this visit only");
  }
  function syncStorage() {
    if (!storageOk) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    try {
      Module.FS.syncfs(false, function (err) {
        syncing = false;
        if (err) storageProblem();
        if (syncAgain) { syncAgain = false; syncStorage(); }
      });
    } catch (e) {
      syncing = false;
      storageProblem();
    }
  }
  function mountStorage() {
    return new Promise(function (resolve) {
      var FS = Module.FS;
      try { FS.mkdir("/save"); } catch (e) { /* there */ }
      try {
        if (!window.indexedDB) throw new Error("no IndexedDB");
        FS.mount(Module.IDBFS || FS.filesystems.IDBFS, {}, "/save");
        FS.syncfs(true, function (err) { if (err) storageProblem(); resolve(); });
      } catch (e) {
        storageProblem();
        resolve();
      }
    });
  }

  // ---- the data -----------------------------------------------------------------------------
  // What the benchmark and the tests read: bytes fetched before the first frame (everything, and the
  // game's data alone), the time to it, and the time between display frames since.
  var timing = { bytesBeforeFirstFrame: 0, dataBytesBeforeFirstFrame: 0, firstFrameMs: 0, frameMs: [] };
  var manifest = null;
  function fetchBundle(b, onProgress) {
    return fetch(b.url).then(function (r) {
      if (!r.ok) throw new Error(b.url + ": HTTP " + r.status);
      if (!r.body || !onProgress) return r.arrayBuffer();
      var reader = r.body.getReader(), chunks = [], got = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(got), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(step.value);
          got += step.value.length;
          onProgress(got);
          return pump();
        });
      }
      return pump();
    });
  }
  function install(b, data) {
    var FS = Module.FS, bytes = new Uint8Array(data);
    b.files.forEach(function (f) {
      var path = "/assets/" + f.path, dir = path.slice(0, path.lastIndexOf("/"));
      FS.mkdirTree(dir);
      FS.writeFile(path, bytes.subarray(f.offset, f.offset + f.size));
    });
  }
  function fontFiles(b) {
    return b.files.filter(function (f) { return /\.(ttf|otf)$/i.test(f.path); });
  }
  var dataFirst = fetch("manifest.json").then(function (r) {
    if (!r.ok) throw new Error("manifest.json: HTTP " + r.status);
    return r.json();
  }).then(function (m) {
    manifest = m;
    var first = m.bundles[0];
    return fetchBundle(first, function (got) {
      loading.firstChild.style.width = Math.min(100, 100 * got / Math.max(1, first.bytes)) + "%";
    }).then(function (data) { timing.dataBytesBeforeFirstFrame = data.byteLength; return data; });
  });
  var runtimeReady = new Promise(function (resolve) { Module.onRuntimeInitialized = resolve; });

  // The bundles the game's language needs now: its voice pack, and the large fonts for Chinese,
  // Japanese and Korean.
  function neededBundles() {
    var folder = Module._pennyfield_voice_folder ? Module.UTF8ToString(Module._pennyfield_voice_folder()) : "";
    var m = /^voices\/([a-z]+)\/$/.exec(folder);
    if (!m) return [];
    var out = ["voices-" + m[1]];
    if (m[1] === "zh" || m[1] === "ja" || m[1] === "ko") out.push("fonts-cjk");
    return out.filter(function (n) { return manifest.bundles.some(function (b) { return b.name === n; }); });
  }
  var ring = null, installed = {};
  function showRing(on) {
    if (!ring) {
      ring = document.createElement("div");
      ring.id = "ring";
      document.body.appendChild(ring);
    }
    ring.style.display = on ? "block" : "none";
  }
  // One bundle after another, what the game's language needs first; a small ring only while the
  // child has got ahead of the network (the language's own pack is still on its way).
  function backgroundBundles() {
    var pending = manifest.bundles.slice(1);
    function next() {
      var need = neededBundles();
      var pick = pending.filter(function (b) { return need.indexOf(b.name) >= 0; })[0] || pending[0];
      if (!pick) return;
      pending.splice(pending.indexOf(pick), 1);
      fetchBundle(pick, null).then(function (data) {
        install(pick, data);
        installed[pick.name] = true;
        fontFiles(pick).forEach(function (f) {
          var family = familyFor(f.path);
          if (fonts[family] !== "ok") { fonts[family] = "loading"; loadFont(family, "/assets/" + f.path); }
        });
      }, function (e) {
        installed[pick.name] = "failed";
        Module.ccall("pennyfield_log", null, ["string"], ["data: cannot fetch " + pick.url + ": " + e.message]);
      }).then(next);
    }
    next();
    setInterval(function () {
      showRing(neededBundles().some(function (n) { return !installed[n]; }));
    }, 250);
  }

  // ---- input ------------------------------------------------------------------------------
  function attachInput() {
    var down = new Set();
    function point(e) {
      var r = canvas.getBoundingClientRect();
      return [(e.clientX - r.left) * canvas.width / Math.max(1, r.width), (e.clientY - r.top) * canvas.height / Math.max(1, r.height)];
    }
    function send(phase, e) {
      var p = point(e);
      Module._pennyfield_touch(phase, e.pointerId, p[0], p[1]);
    }
    canvas.addEventListener("pointerdown", function (e) {
      audio.unlock();
      if (e.pointerType === "mouse" && e.button !== 0) return;
      down.add(e.pointerId);
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* gone */ }
      canvas.focus();
      send(0, e);
      e.preventDefault();
    });
    canvas.addEventListener("pointermove", function (e) { if (down.has(e.pointerId)) send(1, e); });
    canvas.addEventListener("pointerup", function (e) {
      if (!down.delete(e.pointerId)) return;
      send(2, e);
    });
    canvas.addEventListener("pointercancel", function (e) {
      if (!down.delete(e.pointerId)) return;
      send(3, e);
    });
    canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
    // The keys of keyboard and switch play (a switch interface sends Space, Enter, Tab or an
    // arrow), as the engine numbers them; a key held down repeats nothing.
    function playKey(e) {
      switch (e.key) {
        case " ": return 0;
        case "Enter": return 1;
        case "Tab": return e.shiftKey ? 3 : 2;
        case "ArrowLeft": return 4;
        case "ArrowRight": return 5;
        case "ArrowUp": return 6;
        case "ArrowDown": return 7;
        default: return -1;
      }
    }
    window.addEventListener("keydown", function (e) {
      audio.unlock();
      if ((e.key === "Escape" || e.key === "Backspace" || e.key === "BrowserBack") && !e.repeat) {
        Module._pennyfield_back();
        e.preventDefault();
        return;
      }
      var code = playKey(e);
      if (code >= 0) {
        if (!e.repeat) Module._pennyfield_key(code, 1);
        e.preventDefault();
      }
    });
    window.addEventListener("keyup", function (e) {
      var code = playKey(e);
      if (code >= 0) {
        Module._pennyfield_key(code, 0);
        e.preventDefault();
      }
    });
    document.addEventListener("visibilitychange", function () {
      if (document.hidden) audio.suspend(); else audio.resume();
      Module._pennyfield_visibility(document.hidden ? 1 : 0);
    });
    window.addEventListener("resize", function () {
      if (fitCanvas()) Module._pennyfield_resize(canvas.width, canvas.height);
    });
  }

  // ---- the game ----------------------------------------------------------------------------
  var lastFrame = 0;
  function countFrames(now) {
    if (lastFrame) timing.frameMs.push(now - lastFrame);
    if (timing.frameMs.length > 3600) timing.frameMs.shift();
    lastFrame = now;
    requestAnimationFrame(countFrames);
  }
  Object.assign(Module, {
    canvas: canvas,
    locateFile: function (name) { return name; },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    pennyfieldText: text,
    pennyfieldAudio: audio,
    pennyfieldSetting: function (key) { return config[key] || ""; },
    pennyfieldSyncStorage: syncStorage,
    pennyfieldNoWebGL: noWebGL,  // the canvas refused its context after all
    pennyfieldFirstFrame: function () {
      timing.firstFrameMs = performance.now() - started;
      var entries = performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"));
      timing.bytesBeforeFirstFrame = entries.reduce(function (n, e) { return n + (e.encodedBodySize || 0); }, 0);
      loading.style.display = "none";
      requestAnimationFrame(countFrames);
      backgroundBundles();
    },
    pennyfieldDownload: function (path, name) {
      var bytes = Module.FS.readFile(path);
      var url = URL.createObjectURL(new Blob([bytes], { type: "image/png" }));
      var a = document.createElement("a");
      a.href = url;
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    },
  });

  window.pennyfield = {
    dump: function () { return Module._pennyfield_dump ? Module.UTF8ToString(Module._pennyfield_dump()) : ""; },
    trace: function () { return Module._pennyfield_trace ? Module.UTF8ToString(Module._pennyfield_trace()) : ""; },
    audio: function () { return audio.state(); },
    text: function (str, font, px, wrap) {
      return JSON.parse(Module.ccall("pennyfield_text", "string", ["string", "string", "number", "number"], [str, font, px, wrap || 0]));
    },
    holdAt: function (seconds) { if (Module._pennyfield_hold) Module._pennyfield_hold(seconds); },
    storageIdle: function () { return !syncing && !syncAgain; },
    timing: timing,
    config: config,
  };

  Promise.all([dataFirst, runtimeReady]).then(function (r) {
    install(manifest.bundles[0], r[0]);
    var faces = fontFiles(manifest.bundles[0]).map(function (f) {
      var family = familyFor(f.path);
      fonts[family] = "loading";
      return loadFont(family, "/assets/" + f.path);
    });
    return Promise.all(faces.concat([mountStorage()]));
  }).then(function () {
    attachInput();
    Module.callMain([]);
  }).catch(function (e) {
    loading.style.display = "none";
    console.warn("pennyfield: the game could not start: " + (e && e.message ? e.message : e));
  });

  var script = document.createElement("script");
  script.src = "pennyfield.js";
  script.async = true;
  document.body.appendChild(script);
})();
