"""What the page's sound plays, heard from outside its code: every connection the page makes to an
AudioContext's output also feeds an AnalyserNode the test adds, whose latest samples are found in
the soundtrack as the browser decodes it. The position found is compared with the demo time of the
frame on screen, read from the title at the same moment."""
from web_page import clock_seconds

# Installed before the run starts (any engine): the page's nodes connect to the destination after
# this, so each of them also feeds the tap.
INSTALL = """
  if (window.soundTap) return;
  const connect = AudioNode.prototype.connect;
  const tap = window.soundTap = {analyser: null, reference: null, titleAt: performance.now()};
  // When the title last changed: the frame it names has been on screen since.
  new MutationObserver(() => { tap.titleAt = performance.now(); })
    .observe(document.querySelector('title'), {childList: true, characterData: true, subtree: true});
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      if (!tap.analyser || tap.analyser.context !== target.context) {
        tap.analyser = target.context.createAnalyser();
        tap.analyser.fftSize = 2048;
        // Pulled by the output without adding to it.
        const silent = target.context.createGain();
        silent.gain.value = 0;
        connect.call(tap.analyser, silent);
        connect.call(silent, target);
      }
      connect.call(this, tap.analyser);
    }
    return connect.call(this, target, ...rest);
  };
  // The soundtrack as the browser decodes it, down-mixed as the analyser hears it.
  tap.reference = fetch('resources/m').then((r) => r.arrayBuffer())
    .then((bytes) => new OfflineAudioContext(2, 1, 44100).decodeAudioData(bytes))
    .then((track) => {
      const left = track.getChannelData(0), right = track.getChannelData(1);
      const mono = new Float32Array(track.length);
      for (let i = 0; i < mono.length; ++i) mono[i] = (left[i] + right[i]) / 2;
      tap.reference = mono;
    });
"""

# One look: the analyser's latest samples, the title and the context's reported latency, taken in
# one go; then where in the track those samples are (seconds of the last one), searched within
# two seconds of the title's time. The page quantises the track to 16 bits: a tolerance of a few
# steps.
LOOK = """
  const tap = window.soundTap;
  const title = document.querySelector('title').textContent;
  const shown = (performance.now() - tap.titleAt) / 1000;
  if (!tap.analyser || !(tap.reference instanceof Float32Array)) return {title, shown, position: null};
  const samples = new Float32Array(tap.analyser.fftSize);
  tap.analyser.getFloatTimeDomainData(samples);
  const context = tap.analyser.context;
  const latency = (context.outputLatency || 0) + (context.baseLatency || 0);
  const around = arguments[0];
  const track = tap.reference, rate = context.sampleRate, n = samples.length;
  let energy = 0;
  for (const x of samples) energy += x * x;
  if (energy < 1e-6 * n) return {title, shown, position: null, silent: true, latency};
  const from = Math.max(0, Math.floor((around - 2) * rate)), to = Math.min(track.length - n, Math.floor((around + 2) * rate));
  const tolerance = 4 / 32768;
  for (let at = from; at <= to; ++at) {
    let i = 0;
    while (i < n && Math.abs(track[at + i] - samples[i]) <= tolerance) ++i;
    if (i === n) return {title, shown, position: (at + n) / rate, latency};
  }
  return {title, shown, position: null, latency};
"""


def install(page):
    page.script(INSTALL)
    page.wait_for(lambda: page.script("return window.soundTap.reference instanceof Float32Array"),
                  "the track decoded for the tap", 120)


def look(page):
    """At one moment: the demo time of the frame on screen plus how long it has been shown (None
    before the clock shows), the position of the sound (None while it is silent, or not the
    track's near the frame's time) and the output latency the browser reports (seconds)."""
    clock = clock_seconds(page.title())
    result = page.script(LOOK, clock if clock is not None else 0)
    frame = clock_seconds(result["title"])
    return (None if frame is None else frame + result["shown"]), result["position"], result.get("latency", 0)
