// Web Audio for the game's audio player (web_audio_player.cpp).
//
// Sounds are decoded once, on an OfflineAudioContext so decoding needs no gesture, and kept as
// AudioBuffers by name. The AudioContext that plays them is made on the first gesture (SnugAudio.unlock,
// called by the page), since browsers keep audio silent before one. Music remembers where it is in its
// loop across a pause; the music and the effects each have a gain node for their volume.
mergeInto(LibraryManager.library, {
  $SnugAudio: {
    context: null,
    unlocked: false,
    suspendedByPage: false,
    decoded: {},   // name -> AudioBuffer
    decoding: {},  // name -> Promise of AudioBuffer or null (undecodable)
    failed: {},    // name -> the decoder's error text
    musicGain: null,
    effectsGain: null,
    musicVolume: 1,
    effectsVolume: 1,
    // The music as the game asked for it; `offset` is the position in seconds while no source runs.
    music: null,   // {name, loop, paused, offset, source, startedAt}
    effects: {},   // id -> {name, loop, source}

    decode: function (name, bytes) {
      if (SnugAudio.decoding[name]) return SnugAudio.decoding[name];
      var decoder = new OfflineAudioContext(2, 1, 44100);
      var promise = new Promise(function (resolve) {
        decoder.decodeAudioData(bytes.buffer, resolve, function (error) {
          SnugAudio.failed[name] = String(error && error.message ? error.message : error);
          resolve(null);
        });
      }).then(function (buffer) {
        if (buffer) SnugAudio.decoded[name] = buffer;
        SnugAudio.startWaiting(name);
        return buffer;
      });
      SnugAudio.decoding[name] = promise;
      return promise;
    },

    // The first gesture: make the context and start whatever is waiting for it.
    unlock: function () {
      if (SnugAudio.unlocked) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      SnugAudio.unlocked = true;
      var context = new Context();
      SnugAudio.context = context;
      SnugAudio.musicGain = context.createGain();
      SnugAudio.musicGain.gain.value = SnugAudio.musicVolume;
      SnugAudio.musicGain.connect(context.destination);
      SnugAudio.effectsGain = context.createGain();
      SnugAudio.effectsGain.gain.value = SnugAudio.effectsVolume;
      SnugAudio.effectsGain.connect(context.destination);
      if (context.state !== 'running') context.resume().catch(function () {});
      for (var id in SnugAudio.effects) {
        if (!SnugAudio.effects[id].loop) delete SnugAudio.effects[id];
      }
      SnugAudio.startWaiting(null);
    },

    // The page went out of sight or came back: nothing may sound while nobody sees the page.
    setPageHidden: function (hidden) {
      SnugAudio.suspendedByPage = hidden;
      var context = SnugAudio.context;
      if (!context) return;
      if (hidden) context.suspend().catch(function () {});
      else context.resume().catch(function () {});
    },

    // Starts the music and the effects that wait for `name` (null: for anything).
    startWaiting: function (name) {
      if (!SnugAudio.context) return;
      var music = SnugAudio.music;
      if (music && !music.paused && !music.source && (name === null || music.name === name)) {
        SnugAudio.startMusic();
      }
      for (var id in SnugAudio.effects) {
        var effect = SnugAudio.effects[id];
        if (!effect.source && (name === null || effect.name === name)) SnugAudio.startEffect(+id);
      }
    },

    startMusic: function () {
      var music = SnugAudio.music;
      var buffer = SnugAudio.decoded[music.name];
      if (!buffer || !SnugAudio.context) return;
      var source = SnugAudio.context.createBufferSource();
      source.buffer = buffer;
      source.loop = music.loop;
      source.connect(SnugAudio.musicGain);
      var offset = music.loop ? music.offset % buffer.duration : Math.min(music.offset, buffer.duration);
      source.onended = function () {
        if (SnugAudio.music === music && music.source === source && !music.loop) {
          music.source = null;
          music.offset = buffer.duration;
        }
      };
      source.start(0, offset);
      music.source = source;
      music.startedAt = SnugAudio.context.currentTime - offset;
    },

    stopMusicSource: function () {
      var music = SnugAudio.music;
      if (!music || !music.source) return;
      music.offset = SnugAudio.context.currentTime - music.startedAt;
      var source = music.source;
      music.source = null;
      source.onended = null;
      try { source.stop(); } catch (e) {}
    },

    startEffect: function (id) {
      var effect = SnugAudio.effects[id];
      var buffer = SnugAudio.decoded[effect.name];
      if (!buffer) {
        if (SnugAudio.decoding[effect.name] && !(effect.name in SnugAudio.failed)) return;
        if (!effect.loop) delete SnugAudio.effects[id];
        return;
      }
      var source = SnugAudio.context.createBufferSource();
      source.buffer = buffer;
      source.loop = effect.loop;
      source.connect(SnugAudio.effectsGain);
      source.onended = function () {
        if (SnugAudio.effects[id] === effect) delete SnugAudio.effects[id];
      };
      source.start(0);
      effect.source = source;
    },

    stopEffect: function (id) {
      var effect = SnugAudio.effects[id];
      if (!effect) return;
      delete SnugAudio.effects[id];
      if (effect.source) {
        effect.source.onended = null;
        try { effect.source.stop(); } catch (e) {}
      }
    },

    // What the page shows of the sound, for its tests.
    state: function () {
      var music = SnugAudio.music;
      return {
        unlocked: SnugAudio.unlocked,
        context: SnugAudio.context ? SnugAudio.context.state : 'none',
        music: music ? music.name : '',
        musicPaused: music ? music.paused : false,
        musicSounding: !!(music && music.source && SnugAudio.context.state === 'running'),
        musicVolume: SnugAudio.musicVolume,
        effects: Object.keys(SnugAudio.effects).length,
        decoded: Object.keys(SnugAudio.decoded).sort(),
        failed: Object.assign({}, SnugAudio.failed),
      };
    },
  },

  // The page unlocks audio on the first gesture and tells it when it is hidden; its tests read state().
  $SnugAudio__postset: 'Module["snugAudio"] = SnugAudio;',
  snug_audio_decode__deps: ['$SnugAudio'],
  snug_audio_decode: function (namePtr, bytes, size) {
    SnugAudio.decode(UTF8ToString(namePtr), HEAPU8.slice(bytes, bytes + size));
  },
  snug_audio_music_play__deps: ['$SnugAudio'],
  snug_audio_music_play: function (namePtr, loop) {
    SnugAudio.stopMusicSource();
    SnugAudio.music = { name: UTF8ToString(namePtr), loop: !!loop, paused: false, offset: 0, source: null, startedAt: 0 };
    SnugAudio.startWaiting(SnugAudio.music.name);
  },
  snug_audio_music_stop__deps: ['$SnugAudio'],
  snug_audio_music_stop: function () {
    SnugAudio.stopMusicSource();
    SnugAudio.music = null;
  },
  snug_audio_music_pause__deps: ['$SnugAudio'],
  snug_audio_music_pause: function () {
    var music = SnugAudio.music;
    if (!music || music.paused) return;
    SnugAudio.stopMusicSource();
    music.paused = true;
  },
  snug_audio_music_resume__deps: ['$SnugAudio'],
  snug_audio_music_resume: function () {
    var music = SnugAudio.music;
    if (!music || !music.paused) return;
    music.paused = false;
    SnugAudio.startWaiting(music.name);
  },
  snug_audio_music_volume__deps: ['$SnugAudio'],
  snug_audio_music_volume: function (volume) {
    SnugAudio.musicVolume = volume;
    if (SnugAudio.musicGain) SnugAudio.musicGain.gain.value = volume;
  },
  snug_audio_effect_play__deps: ['$SnugAudio'],
  snug_audio_effect_play: function (id, namePtr, loop) {
    if (!SnugAudio.unlocked && !loop) return;
    SnugAudio.effects[id] = { name: UTF8ToString(namePtr), loop: !!loop, source: null };
    if (SnugAudio.context) SnugAudio.startEffect(id);
  },
  snug_audio_effect_stop__deps: ['$SnugAudio'],
  snug_audio_effect_stop: function (id) {
    SnugAudio.stopEffect(id);
  },
  snug_audio_effect_stop_all__deps: ['$SnugAudio'],
  snug_audio_effect_stop_all: function () {
    for (var id in SnugAudio.effects) SnugAudio.stopEffect(id);
  },
  snug_audio_effect_playing__deps: ['$SnugAudio'],
  snug_audio_effect_playing: function (id) {
    return SnugAudio.effects[id] ? 1 : 0;
  },
  snug_audio_effects_volume__deps: ['$SnugAudio'],
  snug_audio_effects_volume: function (volume) {
    SnugAudio.effectsVolume = volume;
    if (SnugAudio.effectsGain) SnugAudio.effectsGain.gain.value = volume;
  },
});
