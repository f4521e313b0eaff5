// The C++ side's hands in the page: drawing on the canvas and local storage.
// Every function here is declared in bridge.hpp. Coordinates are canvas
// pixels; colours come packed as 0xRRGGBBAA.
mergeInto(LibraryManager.library, {
  $quinceCanvas__postset: 'quinceCanvas.styles = new Map(); quinceCanvas.texts = new Map(); ' +
    'quinceCanvas.tinted = new Map(); quinceCanvas.pictures = new Map();',
  $quinceCanvas: {
    ctx: null,
    // Caches (made in the postset: a library object's fields are written out
    // as source text, which a Map does not survive).
    styles: null,
    texts: null,
    tinted: null,
    pictures: null,
    // DejaVu Sans' vertical metrics in font units (2048 to the em), so that
    // lines sit where SDL_ttf puts them in the app: ascender, descender, line gap.
    ascent: 1901 / 2048,
    descent: 483 / 2048,
    context: function () {
      if (!quinceCanvas.ctx) {
        const canvas = document.getElementById('screen');
        quinceCanvas.ctx = canvas.getContext('2d', {alpha: false});
      }
      return quinceCanvas.ctx;
    },
    style: function (rgba) {
      rgba >>>= 0;
      let s = quinceCanvas.styles.get(rgba);
      if (s === undefined) {
        s = 'rgba(' + (rgba >>> 24) + ',' + ((rgba >>> 16) & 255) + ',' + ((rgba >>> 8) & 255) +
            ',' + ((rgba & 255) / 255) + ')';
        quinceCanvas.styles.set(rgba, s);
      }
      return s;
    },
    font: function (px, bold) {
      return (bold ? 'bold ' : '') + px + 'px QuinceSans, "DejaVu Sans", sans-serif';
    },
    // SDL_ttf's wrapping: lines break at spaces (and at line feeds); a word
    // wider than the box is broken where the box ends, as many times as it takes.
    wrap: function (ctx, text, width) {
      const lines = [];
      const fits = (s) => ctx.measureText(s).width <= width;
      for (const paragraph of text.split('\n')) {
        let line = '';
        for (let word of paragraph.split(' ')) {
          const candidate = line === '' ? word : line + ' ' + word;
          if (fits(candidate) || (line === '' && [...word].length < 2)) {
            line = candidate;
            continue;
          }
          if (line !== '') lines.push(line);
          for (let chars = [...word]; ; chars = [...word]) {
            if (fits(word) || chars.length < 2) break;
            let n = chars.length - 1;
            while (n > 1 && !fits(chars.slice(0, n).join(''))) n--;
            lines.push(chars.slice(0, n).join(''));
            word = chars.slice(n).join('');
          }
          line = word;
        }
        lines.push(line);
      }
      return lines;
    },
    layout: function (ctx, text, px, bold, wrapWidth) {
      const key = (bold ? 'b' : 'r') + px + '|' + wrapWidth + '|' + text;
      let laid = quinceCanvas.texts.get(key);
      if (laid === undefined) {
        ctx.font = quinceCanvas.font(px, bold);
        const lines = wrapWidth > 0 ? quinceCanvas.wrap(ctx, text, wrapWidth) : [text];
        const widths = lines.map((l) => ctx.measureText(l).width);
        const ascent = Math.ceil(px * quinceCanvas.ascent);
        const lineHeight = ascent + Math.ceil(px * quinceCanvas.descent);
        laid = {lines, widths, width: Math.max(...widths), ascent, lineHeight,
                height: lineHeight * lines.length};
        // Scores and clocks make new texts all the time: keep the cache small.
        if (quinceCanvas.texts.size > 2000) quinceCanvas.texts.clear();
        quinceCanvas.texts.set(key, laid);
      }
      return laid;
    },
    picture: function (name) {
      let img = quinceCanvas.pictures.get(name);
      if (img === undefined) {
        img = new Image();
        img.onload = () => { if (window.quinceRedraw) window.quinceRedraw(); };
        img.src = 'assets/' + name + '.png';
        quinceCanvas.pictures.set(name, img);
      }
      return img;
    },
    // The picture scaled to w x h, each channel times the tint, as the app
    // tints: made once per size and tint.
    tint: function (name, img, w, h, rgba) {
      const key = name + '|' + w + '|' + h + '|' + rgba;
      let made = quinceCanvas.tinted.get(key);
      if (made === undefined) {
        made = document.createElement('canvas');
        made.width = w;
        made.height = h;
        const c = made.getContext('2d', {willReadFrequently: true});
        c.imageSmoothingQuality = 'medium';
        c.drawImage(img, 0, 0, w, h);
        const data = c.getImageData(0, 0, w, h);
        const p = data.data;
        const r = rgba >>> 24, g = (rgba >>> 16) & 255, b = (rgba >>> 8) & 255, a = rgba & 255;
        for (let i = 0; i < p.length; i += 4) {
          p[i] = p[i] * r / 255;
          p[i + 1] = p[i + 1] * g / 255;
          p[i + 2] = p[i + 2] * b / 255;
          p[i + 3] = p[i + 3] * a / 255;
        }
        c.putImageData(data, 0, 0);
        if (quinceCanvas.tinted.size > 500) quinceCanvas.tinted.clear();
        quinceCanvas.tinted.set(key, made);
      }
      return made;
    },
  },

  quince_clear__deps: ['$quinceCanvas'],
  quince_clear: function (rgba) {
    const ctx = quinceCanvas.context();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = quinceCanvas.style(rgba);
    ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
  },
  quince_rect__deps: ['$quinceCanvas'],
  quince_rect: function (x, y, w, h, rgba) {
    const ctx = quinceCanvas.context();
    ctx.fillStyle = quinceCanvas.style(rgba);
    ctx.fillRect(x, y, w, h);
  },
  quince_rounded__deps: ['$quinceCanvas'],
  quince_rounded: function (x, y, w, h, radius, rgba) {
    const ctx = quinceCanvas.context();
    const r = Math.max(0, Math.min(radius, w / 2, h / 2));
    ctx.fillStyle = quinceCanvas.style(rgba);
    ctx.beginPath();
    ctx.moveTo(x + r, y);
    ctx.arcTo(x + w, y, x + w, y + h, r);
    ctx.arcTo(x + w, y + h, x, y + h, r);
    ctx.arcTo(x, y + h, x, y, r);
    ctx.arcTo(x, y, x + w, y, r);
    ctx.closePath();
    ctx.fill();
  },
  quince_disc__deps: ['$quinceCanvas'],
  quince_disc: function (x, y, w, h, rgba) {
    if (w <= 0 || h <= 0) return;
    const ctx = quinceCanvas.context();
    ctx.fillStyle = quinceCanvas.style(rgba);
    ctx.beginPath();
    ctx.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, 0, 0, 2 * Math.PI);
    ctx.fill();
  },
  // The stroke lies inside the rectangle, as the app's ring does.
  quince_ring__deps: ['$quinceCanvas'],
  quince_ring: function (x, y, w, h, stroke, rgba) {
    const rx = w / 2, ry = h / 2;
    const t = Math.min(stroke, rx, ry);
    if (t <= 0) return;
    const ctx = quinceCanvas.context();
    ctx.strokeStyle = quinceCanvas.style(rgba);
    ctx.lineWidth = t;
    ctx.beginPath();
    ctx.ellipse(x + rx, y + ry, rx - t / 2, ry - t / 2, 0, 0, 2 * Math.PI);
    ctx.stroke();
  },
  // Both diagonals, round-ended, ending half a stroke inside the rectangle.
  quince_cross__deps: ['$quinceCanvas'],
  quince_cross: function (x, y, w, h, stroke, rgba) {
    const ctx = quinceCanvas.context();
    const s = stroke / 2;
    ctx.strokeStyle = quinceCanvas.style(rgba);
    ctx.lineWidth = stroke;
    ctx.lineCap = 'round';
    ctx.beginPath();
    ctx.moveTo(x + s, y + s);
    ctx.lineTo(x + w - s, y + h - s);
    ctx.moveTo(x + w - s, y + s);
    ctx.lineTo(x + s, y + h - s);
    ctx.stroke();
  },
  quince_line__deps: ['$quinceCanvas'],
  quince_line: function (x0, y0, x1, y1, stroke, rgba) {
    const ctx = quinceCanvas.context();
    ctx.strokeStyle = quinceCanvas.style(rgba);
    ctx.lineWidth = stroke;
    ctx.lineCap = 'round';
    ctx.beginPath();
    ctx.moveTo(x0, y0);
    ctx.lineTo(x1, y1);
    ctx.stroke();
  },
  // Lines aligned in the box as SDL_ttf aligns wrapped text; the block in the
  // middle of the box's height, or at its top when asked or too tall.
  quince_text__deps: ['$quinceCanvas'],
  quince_text: function (textPtr, x, y, w, h, px, align, bold, top, rgba, wrap) {
    const ctx = quinceCanvas.context();
    const text = UTF8ToString(textPtr);
    const laid = quinceCanvas.layout(ctx, text, px, bold, wrap ? Math.max(1, Math.trunc(w)) : 0);
    ctx.font = quinceCanvas.font(px, bold);
    ctx.fillStyle = quinceCanvas.style(rgba);
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    const blockTop = top || laid.height > h ? y : y + (h - laid.height) / 2;
    for (let i = 0; i < laid.lines.length; i++) {
      const lw = laid.widths[i];
      const lx = align === 0 ? x : align === 2 ? x + w - lw : x + (w - lw) / 2;
      ctx.fillText(laid.lines[i], Math.round(lx), Math.round(blockTop) + i * laid.lineHeight +
                   laid.ascent);
    }
    return laid.width;
  },
  // Keeps its proportions, centred in the box, in whole pixels.
  quince_image__deps: ['$quinceCanvas'],
  quince_image: function (namePtr, x, y, w, h, rgba) {
    const name = UTF8ToString(namePtr);
    const img = quinceCanvas.picture(name);
    if (!img.complete || img.naturalWidth === 0) return;
    const scale = Math.min(w / img.naturalWidth, h / img.naturalHeight);
    const iw = Math.max(1, Math.round(img.naturalWidth * scale));
    const ih = Math.max(1, Math.round(img.naturalHeight * scale));
    const made = quinceCanvas.tint(name, img, iw, ih, rgba >>> 0);
    quinceCanvas.context().drawImage(made, Math.round(x + (w - iw) / 2), Math.round(y + (h - ih) / 2));
  },
  quince_clip__deps: ['$quinceCanvas'],
  quince_clip: function (x, y, w, h) {
    const ctx = quinceCanvas.context();
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
  },
  quince_unclip__deps: ['$quinceCanvas'],
  quince_unclip: function () {
    quinceCanvas.context().restore();
  },
  quince_open_url: function (address) {
    // The new tab gets no handle on this page.
    window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
  },

  quince_share_link: function (fragment) {
    const link = location.href.split('#')[0] + '#' + UTF8ToString(fragment);
    // How it went is known only once the browser says: the note comes then.
    const tell = (text) => { if (window.quinceTell) window.quinceTell(text); };
    const inAddressBar = () => {
      // Put there to be copied, not to be opened again on a reload.
      try { sessionStorage.setItem('quince/own-link', link.split('#')[1]); } catch (e) {}
      history.replaceState(history.state, '', link);
      tell('El enlace est\u00e1 en la barra de direcciones');
    };
    const copy = () => {
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(link).then(() => tell('Enlace copiado'), inAddressBar);
      else inAddressBar();
    };
    if (navigator.share) {
      // A share sheet the player closed is their choice; one that could not open is not.
      navigator.share({title: 'Quince', url: link})
        .catch((e) => { if (!e || e.name !== 'AbortError') copy(); });
    } else {
      copy();
    }
  },

  // A menu looks at the start of every game's save: no more of it crosses
  // over. A negative length reads the whole text.
  quince_store_read_start__deps: ['malloc'],
  quince_store_read_start: function (key, length) {
    let text = null;
    try {
      text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
      return 0;
    }
    if (text === null) return 0;
    if (length >= 0) text = text.slice(0, length);
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },
  // page.js makes the context at the player's first tap or key, as browsers
  // let a page sound only after one.
  quince_audio_rate: function () {
    const audio = window.quinceAudio && window.quinceAudio();
    return audio ? audio.sampleRate : 0;
  },
  quince_play_sound: function (samples, count, rate) {
    const audio = window.quinceAudio && window.quinceAudio();
    if (!audio || count <= 0) return;
    const buffer = audio.createBuffer(1, count, rate);
    buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
    // A new sound answers the latest press: the one still sounding is cut.
    if (window.quinceSounding) {
      try { window.quinceSounding.stop(); } catch (e) {}
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.start();
    window.quinceSounding = source;
    window.quinceSoundsPlayed = (window.quinceSoundsPlayed || 0) + 1;
  },
  quince_store_write: function (key, text) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
      return 1;
    } catch (e) {
      // Full, or storage turned off: the game goes on unsaved.
      return 0;
    }
  },
  quince_store_remove: function (key) {
    try {
      window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
  },
  quince_warn: function (message) {
    console.warn(UTF8ToString(message));
  },

  // The worker is the page's (page.js keeps it, and makes it again when a
  // search must be ended): it has no way to be told to stop but to be ended.
  quince_search_post: function (id, request) {
    window.quinceSearch.post(id, UTF8ToString(request));
  },
  quince_search_stop: function () {
    window.quinceSearch.stop();
  },
});
