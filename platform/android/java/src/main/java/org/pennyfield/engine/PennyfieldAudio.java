package org.pennyfield.engine;

import android.media.AudioAttributes;
import android.media.AudioFormat;
import android.media.AudioTrack;

// The game's sound on the device: a thread of its own pulls 44.1 kHz stereo 16-bit frames from
// the mix and writes them to a streaming AudioTrack, which blocks while the device's buffer is full.
public final class PennyfieldAudio {
    public static final int RATE = 44100;
    public static final int FRAMES = 1024;  // frames per pull, about 23 ms
    private final AudioTrack track;
    private Thread thread;
    private volatile boolean running;

    public PennyfieldAudio() {
        int minBytes = AudioTrack.getMinBufferSize(RATE, AudioFormat.CHANNEL_OUT_STEREO, AudioFormat.ENCODING_PCM_16BIT);
        track = new AudioTrack.Builder()
            .setAudioAttributes(new AudioAttributes.Builder()
                .setUsage(AudioAttributes.USAGE_GAME).setContentType(AudioAttributes.CONTENT_TYPE_MUSIC).build())
            .setAudioFormat(new AudioFormat.Builder().setSampleRate(RATE)
                .setEncoding(AudioFormat.ENCODING_PCM_16BIT).setChannelMask(AudioFormat.CHANNEL_OUT_STEREO).build())
            .setBufferSizeInBytes(Math.max(minBytes, FRAMES * 4 * 2))
            .setTransferMode(AudioTrack.MODE_STREAM)
            .build();
    }

    public void start() {
        track.play();
        running = true;
        thread = new Thread(() -> {
            short[] pcm = new short[FRAMES * 2];
            while (running) {
                int got = PennyfieldRenderer.nativeFillAudio(pcm, FRAMES);
                if (got > 0) track.write(pcm, 0, got * 2);
            }
        }, "pennyfield-audio");
        thread.start();
    }

    public void pause() { track.pause(); }
    public void resume() { track.play(); }

    // Ends the thread (a write waiting on a paused track is let go) and frees the track.
    public void stop() {
        running = false;
        track.stop();
        track.flush();
        if (thread != null) {
            try {
                thread.join(1000);
            } catch (InterruptedException ignored) {
                Thread.currentThread().interrupt();
            }
        }
        track.release();
    }

    public boolean isRunning() { return thread != null && thread.isAlive(); }
}
