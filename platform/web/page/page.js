// The demo's page: the setup form (the desktop's dialog), or options in the address that skip it
// (?size=640x360&fullscreen&low&no-music&start=247, the command line's options by name); the
// demo's files fetched into the program's file system; the soundtrack decoded by the browser;
// then the program started with the choices as its command line. The program calls back through
// `orbidanePage` (see page_calls.js). The page's own names stay inside one function: the
// program's script (orbidane.js) defines globals of its own (run, FS, ...).
(function () {
  'use strict';

  // Address options that are none of the form's choices (a report, the gentle picture): the form
  // still comes first, as on the command line.
  const reportOptions = ['load-times', 'gentle'];
  const soundtrack = 'm';

  const byId = (id) => document.getElementById(id);

  // What the address asks for, as command-line arguments: `name` is --name, `name=value` is --name
  // value.
  function addressArguments() {
    const args = [];
    for (const part of location.search.slice(1).split('&')) {
      if (!part) continue;
      const [name, ...value] = part.split('=');
      args.push('--' + decodeURIComponent(name.replace(/\+/g, ' ')));
      if (value.length) args.push(decodeURIComponent(value.join('=').replace(/\+/g, ' ')));
    }
    return args;
  }

  // ---- The program, its files and the soundtrack -----------------------------------------------

  let printed = null;  // the program's output lines while main runs, for a usage message
  const Module = window.Module = {
    print: (line) => {
      if (printed) printed.push(line);
      console.log(line);
    },
    printErr: (line) => {
      if (printed) printed.push(line);
      console.error(line);
    },
  };
  const programReady = new Promise((resolve) => { Module.onRuntimeInitialized = resolve; });

  // Every file of the demo's resources/ folder (files.txt lists them); one the server does not have
  // is left out, and the program reports it as it would a missing file.
  const files = fetch('files.txt')
    .then((response) => response.ok ? response.text() : '')
    .then((list) => Promise.all(list.split('\n').filter((name) => name).map((name) =>
      fetch('resources/' + name)
        .then((response) => response.ok ? response.arrayBuffer() : null, () => null)
        .then((bytes) => [name, bytes]))));

  // The browser decodes the soundtrack at the track's own rate into a buffer the program takes over
  // when it loads its music (mp3_codec_web.cpp). Null when there is none, or it does not decode.
  let track = null;
  let trackDecoding = null;
  function decodeSoundtrack() {
    if (!trackDecoding) {
      trackDecoding = files.then((all) => {
        const found = all.find(([name]) => name === soundtrack);
        if (!found || !found[1]) return;
        const decoder = new OfflineAudioContext({numberOfChannels: 2, length: 1, sampleRate: 44100});
        return decoder.decodeAudioData(found[1].slice(0)).then((buffer) => {
          track = buffer;
          console.log(`Soundtrack decoded by the browser: ${buffer.length} sample frames ` +
                      `(${buffer.duration.toFixed(2)} s) at ${buffer.sampleRate} Hz, ${buffer.numberOfChannels} channels`);
        }, (error) => console.warn('The browser cannot decode the soundtrack: ' + error));
      });
    }
    return trackDecoding;
  }

  let audioContext = null;

  // Starts the program with these arguments once it, its files and (with music) the soundtrack
  // are there.
  async function run(args) {
    performance.mark('orbidane-start');
    byId('setup').hidden = true;
    byId('waiting').hidden = false;
    const music = !args.includes('--no-music') && !args.includes('--benchmark');
    const [, all] = await Promise.all([programReady, files, music ? decodeSoundtrack() : null]);
    Module.FS.mkdir('/resources');
    for (const [name, bytes] of all)
      if (bytes) Module.FS.writeFile('/resources/' + name, new Uint8Array(bytes));
    all.length = 0;  // the program's file system holds them now
    byId('waiting').hidden = true;
    printed = [];
    const status = Module.callMain(args);
    // A usage error (or --help) ends main before any frame: show what it said.
    if (status || args.includes('--help') || args.includes('--version')) {
      byId('usage').textContent = printed.join('\n');
      byId('usage').hidden = false;
    }
    printed = null;
  }

  // ---- The setup form -----------------------------------------------------------------------

  const form = byId('setup');

  // The dialog's opening states: music on, fullscreen and low quality off, the first size.
  function openForm() {
    byId('music').checked = true;
    byId('fullscreen').checked = false;
    byId('low').checked = false;
    byId('size').selectedIndex = 0;
    form.hidden = false;
    byId('start').focus();
    performance.mark('orbidane-form');
  }

  function startFromForm(reports) {
    const args = ['--size', byId('size').value];
    if (byId('fullscreen').checked) args.push('--fullscreen');
    if (byId('low').checked) args.push('--low');
    if (!byId('music').checked) args.push('--no-music');
    // What only the Start click may do: fullscreen and sound.
    if (byId('fullscreen').checked) byId('stage').requestFullscreen().catch(() => {});
    if (byId('music').checked) audioContext = new AudioContext({sampleRate: 44100});
    closeForm();
    run(args.concat(reports));
  }

  function exitFromForm() {
    closeForm();
    byId('ended').textContent = 'Exited without starting the demo.';
    byId('ended').hidden = false;
  }

  function onFormKey(event) {
    if (event.key === 'Enter') {
      event.preventDefault();
      if (document.activeElement === byId('exit')) exitFromForm();
      else byId('start').click();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      exitFromForm();
    }
  }

  function closeForm() {
    document.removeEventListener('keydown', onFormKey);
    form.hidden = true;
  }

  // ---- What the program asks of the page ----------------------------------------------------

  window.orbidanePage = {
    showPresentation(width, height, fullscreen) {
      const screen = byId('screen');
      screen.style.width = width + 'px';
      screen.style.height = height + 'px';
      screen.classList.toggle('fullscreen', fullscreen);
      screen.hidden = false;
    },
    hidePresentation() {
      byId('screen').hidden = true;
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    },
    showError(text) {
      const line = document.createElement('p');
      line.textContent = text;
      byId('errors').append(line);
      byId('errors').hidden = false;
    },
    runEnded() {
      performance.mark('orbidane-end');
      byId('ended').textContent = 'The demo has ended.';
      byId('ended').hidden = false;
    },
    firstFrameShown() {
      if (!performance.getEntriesByName('orbidane-first-frame').length) performance.mark('orbidane-first-frame');
    },
    // The context the Start click made, or a new one; one made without a click may stay silent
    // until the page is clicked or a key is pressed.
    audioContext(sampleRate) {
      if (!window.AudioContext) return null;
      if (!audioContext || audioContext.sampleRate !== sampleRate) audioContext = new AudioContext({sampleRate});
      if (audioContext.state === 'suspended') {
        const resume = () => audioContext.resume();
        document.addEventListener('keydown', resume, {once: true});
        document.addEventListener('click', resume, {once: true});
      }
      return audioContext;
    },
    decodedTrack() {
      return track;
    },
    dropDecodedTrack() {
      track = null;
    },
  };

  // ---- Opening ------------------------------------------------------------------------------

  const args = addressArguments();
  const script = document.createElement('script');
  script.src = 'orbidane.js';
  document.body.append(script);
  if (args.some((arg) => arg.startsWith('--') && !reportOptions.includes(arg.slice(2)))) {
    run(args);
    return;
  }
  decodeSoundtrack();  // the form opens with music on
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    startFromForm(args);
  });
  byId('exit').addEventListener('click', exitFromForm);
  document.addEventListener('keydown', onFormKey);
  openForm();
})();
