// tools/soundgen/Recipes.cpp: one function per sound. The game's interface sounds stay short and soft;
// the rewards get bells and echoes, the failures low and falling tones.
#include "Recipes.h"

#include <array>

#include "Synth.h"

namespace soundgen {

namespace {

// Fills in what every voice here sets. Glide, vibrato and brightness keep Tone's defaults, so a
// caller changes them on the returned value before passing it to Track::Add. The envelope's braces
// read attack, decay, release.
Tone MakeTone(double start, double length, double freq, double amp, Wave wave, Envelope env) {
    Tone t;
    t.start = start;
    t.length = length;
    t.freq = freq;
    t.amp = amp;
    t.wave = wave;
    t.env = env;
    return t;
}

// A cutoffEnd of 0 holds the filter still. Both cutoff and q must be above zero, because
// Track::Add divides by them.
Noise MakeNoise(double start, double length, double amp, Envelope env, FilterMode mode, double cutoff,
                double cutoffEnd, double q) {
    Noise n;
    n.start = start;
    n.length = length;
    n.amp = amp;
    n.env = env;
    n.mode = mode;
    n.cutoff = cutoff;
    n.cutoffEnd = cutoffEnd;
    n.q = q;
    return n;
}

// A scatter of tiny high bells, the glitter over rewards.
void Sparkles(Track& track, double from, double to, int count, double amp) {
    // MIDI notes C, D, E, G and A, from about 2093 Hz up to 3520 Hz. No two of them are a semitone
    // apart, so random picks can overlap without harshness.
    static constexpr std::array<double, 5> pentatonic = {96, 98, 100, 103, 105};
    for (int i = 0; i < count; ++i) {
        // Every draw comes from the track's single generator, which noise uses too. Changing the
        // count, or moving this call across an Add of noise, therefore changes the random values
        // that follow.
        const double at = track.Random().Range(from, to);
        const double note = pentatonic[track.Random().Next() % pentatonic.size()];
        track.Bell(at, Midi(note), amp * track.Random().Range(0.6, 1.0), 0.06);
    }
}

// A brass-like voice: a bright saw whose attack swells a little.
Tone Brass(double start, double length, double note, double amp) {
    // The zero decay holds the level until the 60 ms release, and callers that want a fading chord
    // set env.decay themselves. With the brightness below, harmonic 2 comes out at 0.62 / 2 = 0.31
    // of the fundamental.
    Tone t = MakeTone(start, length, Midi(note), amp, Wave::Saw, {0.025, 0.0, 0.06});
    t.brightness = 0.62;
    return t;
}

std::vector<float> Click() {
    // The arguments are the length in seconds and the random seed. Each recipe has its own fixed
    // seed, so editing one sound leaves the random values of the others alone.
    Track track(0.07, 101);
    Tone tick = MakeTone(0, 0.07, 2400, 0.8, Wave::Sine, {0.0008, 0.012, 0.01});
    // The glide is spread over the full 70 ms, but the 12 ms decay hides most of it: 12 ms in, the
    // pitch has only fallen to about 2214 Hz.
    tick.freqEnd = 1500;
    track.Add(tick);
    track.Add(MakeTone(0, 0.07, 1200, 0.3, Wave::Triangle, {0.001, 0.018, 0.01}));
    track.Add(MakeNoise(0, 0.03, 0.35, {0.0005, 0.005, 0.005}, FilterMode::HighPass, 4000, 0, 0.8));
    // Finish rescales the mix to this peak, so the amplitudes given to the layers matter only
    // relative to one another. Raising all of them together changes nothing.
    return track.Finish(0.7);
}

std::vector<float> ClickNegative() {
    Track track(0.09, 102);
    // Built from the same three layers as Click, with the pitches more than halved and slower
    // decays, which makes it duller.
    Tone tick = MakeTone(0, 0.09, 1100, 0.8, Wave::Sine, {0.001, 0.02, 0.01});
    tick.freqEnd = 650;
    track.Add(tick);
    track.Add(MakeTone(0, 0.09, 520, 0.35, Wave::Triangle, {0.001, 0.03, 0.015}));
    track.Add(MakeNoise(0, 0.03, 0.25, {0.0005, 0.007, 0.005}, FilterMode::BandPass, 1800, 0, 1.2));
    return track.Finish(0.7);
}

std::vector<float> Pick() {
    Track track(0.1, 103);
    Tone pop = MakeTone(0, 0.1, 480, 1.0, Wave::Sine, {0.002, 0.028, 0.02});
    // A rising glide, where the two clicks fall.
    pop.freqEnd = 900;
    track.Add(pop);
    track.Add(MakeTone(0, 0.05, 1350, 0.2, Wave::Sine, {0.001, 0.012, 0.01}));
    return track.Finish(0.72);
}

std::vector<float> PieceCorrect() {
    Track track(0.5, 104);
    track.Add(MakeTone(0, 0.3, Midi(84), 0.7, Wave::Triangle, {0.002, 0.11, 0.03}));
    // Starts while the first note still rings and lies 7 semitones above it, a fifth: about 1047
    // Hz, then 1568 Hz.
    track.Add(MakeTone(0.07, 0.4, Midi(91), 0.7, Wave::Triangle, {0.002, 0.16, 0.05}));
    track.Bell(0.07, Midi(96), 0.25, 0.12);
    // Echo never lengthens the track, so repeats that would land after 0.5 s are lost. A longer
    // tail needs a longer Track.
    track.Echo(0.09, 0.25, 0.3);
    return track.Finish(0.8);
}

std::vector<float> PieceWrong() {
    Track track(0.38, 105);
    for (int i = 0; i < 2; ++i) {
        // The buzzes start at 0 and 0.17 s and last 0.14 s, leaving 30 ms of silence between them.
        const double at = i * 0.17;
        Tone buzz = MakeTone(at, 0.14, 185, 0.6, Wave::Square, {0.004, 0.0, 0.03});
        buzz.brightness = 0.75;
        track.Add(buzz);
        // Add has already mixed the square layer into the buffer, so the same Tone can be altered
        // and added again. Fundamentals of 185 and 176 Hz beat about 9 times a second, which gives
        // the roughness.
        buzz.freq = 176;
        buzz.wave = Wave::Saw;
        buzz.amp = 0.4;
        track.Add(buzz);
    }
    // Filters only what has been mixed in so far, so it has to come after the last Add.
    track.LowPass(2600);
    return track.Finish(0.55);
}

std::vector<float> Coin() {
    Track track(0.42, 106);
    Tone first = MakeTone(0, 0.075, Midi(83), 0.5, Wave::Square, {0.001, 0.0, 0.005});
    first.brightness = 0.55;
    track.Add(first);
    // Begins 5 ms before the first note ends, just as that note's 5 ms release starts, so the two
    // join without a gap. The step from 83 to 88 is a fourth.
    Tone second = MakeTone(0.07, 0.35, Midi(88), 0.5, Wave::Square, {0.001, 0.12, 0.04});
    second.brightness = 0.55;
    track.Add(second);
    return track.Finish(0.75);
}

std::vector<float> GetCoins() {
    Track track(1.0, 107);
    static constexpr std::array<double, 6> notes = {86, 88, 91, 93, 95, 98};
    for (int i = 0; i < 6; ++i) {
        // The jitter is smaller than the 85 ms step, so the coins stay in order and at least 70 ms
        // apart.
        const double at = 0.085 * i + track.Random().Range(0.0, 0.015);
        // Each coin repeats the two-note shape of Coin: a short chirp 5 semitones below, then the
        // ring, which starts 5 ms before the chirp is over.
        Tone chirp = MakeTone(at, 0.05, Midi(notes[i] - 5), 0.35, Wave::Square, {0.001, 0.0, 0.004});
        chirp.brightness = 0.5;
        track.Add(chirp);
        Tone ring = MakeTone(at + 0.045, 0.3, Midi(notes[i]), 0.35, Wave::Square, {0.001, 0.08, 0.04});
        ring.brightness = 0.5;
        track.Add(ring);
    }
    Sparkles(track, 0.3, 0.75, 7, 0.18);
    // Comes last because Echo repeats only what is already in the buffer; a layer added afterwards
    // would stay dry.
    track.Echo(0.11, 0.2, 0.25);
    return track.Finish(0.8);
}

std::vector<float> Hint() {
    Track track(0.85, 108);
    static constexpr std::array<double, 5> notes = {79, 83, 86, 91, 95};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Notes start 60 ms apart but last 350 ms, so the G major arpeggio piles up into a chord.
        // Each one is doubled by a quiet bell an octave higher.
        const double at = 0.06 * static_cast<double>(i);
        track.Add(MakeTone(at, 0.35, Midi(notes[i]), 0.4, Wave::Sine, {0.004, 0.12, 0.05}));
        track.Bell(at, Midi(notes[i] + 12), 0.12, 0.1);
    }
    // The band sweeps upward by equal ratios, passing about 5196 Hz halfway through. The high q
    // keeps it narrow enough to be heard as a rising whoosh.
    track.Add(MakeNoise(0, 0.5, 0.25, {0.15, 0.15, 0.2}, FilterMode::BandPass, 3000, 9000, 3.0));
    track.Echo(0.12, 0.3, 0.3);
    return track.Finish(0.8);
}

std::vector<float> JigsawComplete() {
    Track track(1.4, 109);
    static constexpr std::array<double, 4> chord = {84, 88, 91, 96};
    for (std::size_t i = 0; i < chord.size(); ++i) {
        // The 40 ms stagger makes the chord sound strummed. With a decay of 0.45 the lowest
        // partial would run for 2.7 s, so the end of the track cuts it and the fade in Finish
        // hides the cut.
        track.Bell(0.04 * static_cast<double>(i), Midi(chord[i]), 0.35, 0.45);
    }
    // Two soft organ notes, C and G, sit below the bells to give the chord a body.
    track.Add(MakeTone(0, 1.2, Midi(72), 0.3, Wave::Organ, {0.05, 0.5, 0.3}));
    track.Add(MakeTone(0, 1.2, Midi(79), 0.2, Wave::Organ, {0.05, 0.5, 0.3}));
    track.Echo(0.14, 0.3, 0.3);
    return track.Finish(0.8);
}

std::vector<float> AwardShow() {
    Track track(1.6, 110);
    // The noise swells for 0.3 s and is gone at 0.42 s, so it leads into the chord that enters at
    // 0.4 s.
    track.Add(MakeNoise(0, 0.42, 0.5, {0.3, 0.0, 0.1}, FilterMode::BandPass, 600, 5000, 2.0));
    static constexpr std::array<double, 4> chord = {79, 83, 86, 91};
    for (double note : chord) {
        Tone voice = Brass(0.4, 1.1, note, 0.22);
        // Brass holds its level by default; this decay lets the chord die away under the sparkles.
        voice.env.decay = 0.6;
        voice.vibratoRate = 5.5;
        voice.vibratoDepth = 0.08;
        track.Add(voice);
    }
    Sparkles(track, 0.45, 1.3, 10, 0.2);
    track.Echo(0.13, 0.3, 0.25);
    return track.Finish(0.82);
}

std::vector<float> FinishLevel() {
    Track track(2.4, 111);
    struct Step {
        double at, length, note;
    };
    // The notes climb G, C, E, G, then E and a long G. Each length stops 10 to 30 ms short of the
    // next start, so the notes stay separate.
    static constexpr std::array<Step, 6> melody = {
        Step{0.0, 0.14, 67}, Step{0.15, 0.14, 72}, Step{0.3, 0.14, 76},
        Step{0.45, 0.3, 79}, Step{0.78, 0.12, 76}, Step{0.92, 1.1, 79},
    };
    for (const Step& s : melody) {
        Tone lead = Brass(s.at, s.length, s.note, 0.4);
        // Only the last note, 1.1 s long, passes this test. Its release lies inside its length, so
        // it starts to fade 0.75 s into the note. Lengthening another step beyond 1 s would give
        // that one the same treatment.
        if (s.length > 1.0) {
            lead.vibratoRate = 5.0;
            lead.vibratoDepth = 0.12;
            lead.env.release = 0.35;
        }
        track.Add(lead);
    }
    // Joins the final G to make a C major chord. Start, length and release match the lead's last
    // note so that all four voices fade together; change them in both places.
    for (double note : {64.0, 72.0, 76.0}) {
        Tone harmony = Brass(0.92, 1.1, note, 0.18);
        harmony.env.release = 0.35;
        track.Add(harmony);
    }
    // A drum hit, made of a falling sine and a burst of low noise, marks the first note and the
    // final chord.
    for (double at : {0.0, 0.92}) {
        Tone drum = MakeTone(at, 0.4, 95, 0.7, Wave::Sine, {0.002, 0.12, 0.05});
        drum.freqEnd = 55;
        track.Add(drum);
        track.Add(MakeNoise(at, 0.15, 0.25, {0.001, 0.04, 0.02}, FilterMode::LowPass, 1200, 0, 0.7));
    }
    Sparkles(track, 1.0, 1.9, 12, 0.15);
    track.Echo(0.15, 0.3, 0.25);
    return track.Finish(0.85);
}

std::vector<float> StarCollect() {
    Track track(0.5, 112);
    // Climbs one octave in 90 ms and hands over to the bell, which strikes at 0.07 s just as the
    // zip begins its 20 ms release.
    Tone zip = MakeTone(0, 0.09, 1500, 0.3, Wave::Sine, {0.002, 0.0, 0.02});
    zip.freqEnd = 3000;
    track.Add(zip);
    track.Bell(0.07, Midi(100), 0.45, 0.12);
    track.Add(MakeNoise(0.07, 0.25, 0.12, {0.002, 0.06, 0.05}, FilterMode::HighPass, 7000, 0, 0.7));
    track.Echo(0.08, 0.25, 0.25);
    return track.Finish(0.78);
}

std::vector<float> StarShow() {
    Track track(0.7, 113);
    track.Add(MakeNoise(0, 0.3, 0.5, {0.2, 0.0, 0.06}, FilterMode::BandPass, 800, 6000, 2.5));
    // Both bells strike at 0.25 s, when the noise has finished swelling and is fading out.
    track.Bell(0.25, Midi(93), 0.5, 0.14);
    track.Bell(0.25, Midi(100), 0.2, 0.1);
    track.Echo(0.1, 0.25, 0.25);
    return track.Finish(0.78);
}

std::vector<float> StarTotal() {
    Track track(0.9, 114);
    for (int i = 0; i < 3; ++i) {
        static constexpr std::array<double, 3> notes = {96, 100, 103};
        // C, E and G, 0.1 s apart; the long decay lets them ring together.
        track.Bell(0.1 * i, Midi(notes[i]), 0.4, 0.14);
    }
    Tone shimmer = MakeTone(0.05, 0.7, Midi(91), 0.18, Wave::Sine, {0.08, 0.25, 0.2});
    shimmer.vibratoRate = 9.0;
    shimmer.vibratoDepth = 0.3;
    track.Add(shimmer);
    track.Echo(0.12, 0.3, 0.3);
    return track.Finish(0.78);
}

std::vector<float> PowerUp() {
    Track track(1.0, 115);
    // From 220 to 1760 Hz is three octaves. The glide is exponential, so each octave takes the
    // same time, about 0.21 s.
    Tone sweep = MakeTone(0, 0.62, 220, 0.4, Wave::Square, {0.01, 0.0, 0.05});
    sweep.freqEnd = 1760;
    sweep.vibratoRate = 12.0;
    sweep.vibratoDepth = 0.4;
    sweep.brightness = 0.5;
    track.Add(sweep);
    // Copying the finished sweep keeps its timing, envelope and vibrato. As both ends are then
    // doubled, the two layers stay exactly an octave apart all the way up.
    Tone octave = sweep;
    octave.freq = 440;
    octave.freqEnd = 3520;
    octave.wave = Wave::Sine;
    octave.amp = 0.25;
    track.Add(octave);
    // Lands 20 ms before the sweep ends, so the rise resolves into the bell.
    track.Bell(0.6, Midi(93), 0.4, 0.12);
    track.Echo(0.1, 0.2, 0.2);
    return track.Finish(0.78);
}

std::vector<float> BoxBubble() {
    Track track(0.6, 116);
    for (int i = 0; i < 4; ++i) {
        const double at = 0.11 * i + track.Random().Range(0.0, 0.03);
        const double base = track.Random().Range(280.0, 420.0);
        Tone bloop = MakeTone(at, 0.09, base, 0.6, Wave::Sine, {0.003, 0.035, 0.02});
        // Scaling by a ratio gives each bubble the same rise of about 16.5 semitones whatever its
        // random base: 300 Hz ends at 780 Hz.
        bloop.freqEnd = base * 2.6;
        track.Add(bloop);
    }
    track.Echo(0.07, 0.2, 0.2);
    return track.Finish(0.75);
}

std::vector<float> BoxShow() {
    Track track(0.8, 117);
    // Opening the low-pass from 300 to 3000 Hz while the level swells makes the noise seem to
    // approach; it ends at 0.36 s, just after the thump lands.
    track.Add(MakeNoise(0, 0.36, 0.55, {0.25, 0.0, 0.06}, FilterMode::LowPass, 300, 3000, 1.4));
    Tone thump = MakeTone(0.34, 0.35, 110, 0.8, Wave::Sine, {0.002, 0.1, 0.05});
    thump.freqEnd = 60;
    track.Add(thump);
    track.Bell(0.36, Midi(88), 0.22, 0.12);
    return track.Finish(0.8);
}

std::vector<float> BoxGet() {
    Track track(1.1, 118);
    Tone pop = MakeTone(0, 0.12, 200, 0.6, Wave::Sine, {0.002, 0.04, 0.02});
    pop.freqEnd = 620;
    track.Add(pop);
    track.Add(MakeNoise(0, 0.06, 0.35, {0.001, 0.015, 0.01}, FilterMode::BandPass, 2500, 0, 1.0));
    static constexpr std::array<double, 4> notes = {84, 88, 91, 96};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The four bells start at 0.1, 0.18, 0.26 and 0.34 s, so the run is complete before the
        // sparkles begin at 0.4 s.
        track.Bell(0.1 + 0.08 * static_cast<double>(i), Midi(notes[i]), 0.35, 0.16);
    }
    Sparkles(track, 0.4, 0.85, 6, 0.15);
    track.Echo(0.12, 0.25, 0.25);
    return track.Finish(0.8);
}

std::vector<float> SideStart() {
    Track track(1.4, 119);
    Tone drum = MakeTone(0, 0.5, 90, 0.9, Wave::Sine, {0.002, 0.16, 0.05});
    drum.freqEnd = 45;
    track.Add(drum);
    track.Add(MakeNoise(0, 0.2, 0.3, {0.001, 0.05, 0.03}, FilterMode::LowPass, 900, 0, 0.7));
    // Two pickup notes, D and A, lead into the D major chord at 0.5 s.
    track.Add(Brass(0.12, 0.16, 62, 0.35));
    track.Add(Brass(0.3, 0.16, 69, 0.35));
    for (double note : {62.0, 66.0, 69.0, 74.0}) {
        Tone voice = Brass(0.5, 0.85, note, 0.2);
        voice.env.decay = 0.5;
        voice.vibratoRate = 5.0;
        voice.vibratoDepth = 0.1;
        track.Add(voice);
    }
    track.Echo(0.14, 0.25, 0.22);
    return track.Finish(0.82);
}

std::vector<float> HiddenSeen() {
    Track track(0.7, 120);
    for (int i = 0; i < 8; ++i) {
        // Steps of 2.2 semitones fall between the keys of a piano, which gives the descent its odd
        // colour. It runs from 103 down to 87.6.
        const double note = 103.0 - 2.2 * i;
        track.Add(MakeTone(0.04 * i, 0.22, Midi(note), 0.3, Wave::Sine, {0.003, 0.07, 0.04}));
    }
    track.Add(MakeNoise(0, 0.45, 0.15, {0.05, 0.12, 0.1}, FilterMode::HighPass, 6000, 0, 0.7));
    track.Echo(0.09, 0.3, 0.3);
    return track.Finish(0.75);
}

std::vector<float> RotatedRound() {
    Track track(0.32, 121);
    // The swell takes 90 ms and the release 140 ms of the 260 ms, so the level holds for only 30
    // ms. The tick at 0.24 s comes in as the swish dies.
    Noise swish = MakeNoise(0, 0.26, 0.7, {0.09, 0.0, 0.14}, FilterMode::BandPass, 1400, 4800, 2.2);
    track.Add(swish);
    track.Add(MakeTone(0.24, 0.06, 1900, 0.25, Wave::Sine, {0.001, 0.012, 0.01}));
    return track.Finish(0.7);
}

std::vector<float> LevelLose() {
    Track track(1.8, 122);
    struct Step {
        double at, length, note;
    };
    // Four notes falling a semitone at a time, the last one held about twice as long.
    static constexpr std::array<Step, 4> steps = {
        Step{0.0, 0.33, 67},
        Step{0.36, 0.33, 66},
        Step{0.72, 0.33, 65},
        Step{1.08, 0.7, 64},
    };
    for (const Step& s : steps) {
        Tone voice = MakeTone(s.at, s.length, Midi(s.note), 0.5, Wave::Saw, {0.03, 0.0, 0.08});
        voice.brightness = 0.45;
        // Each note sags 0.4 of a semitone as it sounds. The final one, picked by its length
        // below, slides a full semitone and gets vibrato and a slow release.
        voice.freqEnd = Midi(s.note - 0.4);
        if (s.length > 0.5) {
            voice.vibratoRate = 5.0;
            voice.vibratoDepth = 0.3;
            voice.env.release = 0.3;
            voice.freqEnd = Midi(s.note - 1.0);
        }
        track.Add(voice);
    }
    track.LowPass(3000);
    return track.Finish(0.55);
}

std::vector<float> HeartBreak() {
    Track track(0.7, 123);
    // Two cracks 55 ms apart; the quiet bells further down follow each of them by 15 to 20 ms.
    for (double at : {0.0, 0.055}) {
        track.Add(MakeNoise(at, 0.05, 0.6, {0.0005, 0.012, 0.01}, FilterMode::HighPass, 2500, 0, 0.9));
    }
    Tone fall = MakeTone(0.05, 0.6, 660, 0.5, Wave::Triangle, {0.01, 0.25, 0.1});
    // Falls to a third of its pitch, passing about 381 Hz halfway.
    fall.freqEnd = 220;
    fall.vibratoRate = 7.0;
    fall.vibratoDepth = 0.25;
    track.Add(fall);
    track.Bell(0.02, Midi(98), 0.15, 0.05);
    track.Bell(0.07, Midi(94), 0.12, 0.05);
    return track.Finish(0.75);
}

}  // namespace

// The list is built on the first call and shared afterwards. Names must stay unique, since each
// becomes a file name and a duplicate would overwrite the earlier sound.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {"click", Click},
        {"click_btn_0", ClickNegative},
        {"pick", Pick},
        {"piece_correct", PieceCorrect},
        {"piece_wrong", PieceWrong},
        {"coin", Coin},
        {"get_coins", GetCoins},
        {"hint", Hint},
        {"jigsaw_complete", JigsawComplete},
        {"award_show", AwardShow},
        {"finish_level", FinishLevel},
        {"star_collcet", StarCollect},
        {"star_show", StarShow},
        {"star", StarTotal},
        {"power_up", PowerUp},
        {"box_bubble", BoxBubble},
        {"box_show", BoxShow},
        {"box_get", BoxGet},
        {"effect_speciallevel_start", SideStart},
        {"effect_hidden_seen", HiddenSeen},
        {"effect_rotated_round", RotatedRound},
        {"effect_level_lose", LevelLose},
        {"effect_heart_break", HeartBreak},
    };
    return recipes;
}

}  // namespace soundgen
