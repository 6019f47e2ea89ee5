package android.media;

// A streaming track in front of a "device" the test drains: write blocks while the track's buffer
// is full (a paused track plays nothing, so its writer waits), as on a device.
public class AudioTrack {
    public static final int MODE_STREAM = 1;
    public static final int PLAYSTATE_STOPPED = 1, PLAYSTATE_PAUSED = 2, PLAYSTATE_PLAYING = 3;
    public static volatile AudioTrack last;

    private final short[] ring;
    private int head = 0, size = 0;
    private int state = PLAYSTATE_STOPPED;
    private boolean released = false;
    public final int sampleRate;

    private AudioTrack(int bufferBytes, AudioFormat format) {
        ring = new short[Math.max(2, bufferBytes / 2)];
        sampleRate = format.rate;
        last = this;
    }

    public static int getMinBufferSize(int rate, int channels, int encoding) { return 4096; }

    public synchronized void play() { state = PLAYSTATE_PLAYING; notifyAll(); }
    public synchronized void pause() { state = PLAYSTATE_PAUSED; notifyAll(); }
    public synchronized void stop() { state = PLAYSTATE_STOPPED; notifyAll(); }
    public synchronized void flush() { size = 0; notifyAll(); }
    public synchronized void release() { released = true; state = PLAYSTATE_STOPPED; notifyAll(); }
    public synchronized int getPlayState() { return state; }

    public synchronized int write(short[] data, int offset, int count) {
        int written = 0;
        while (written < count) {
            if (released || state == PLAYSTATE_STOPPED) return written;
            if (size == ring.length) {
                try {
                    wait();
                } catch (InterruptedException e) {
                    return written;
                }
                continue;
            }
            ring[(head + size) % ring.length] = data[offset + written++];
            size++;
            notifyAll();
        }
        return written;
    }

    // The device plays `frames` stereo frames (waiting a little for the writer); returns the loudest
    // sample played, or -1 when the track is not playing (nothing is heard).
    public synchronized int testPlay(int frames) {
        if (state != PLAYSTATE_PLAYING) return -1;
        int want = Math.min(frames * 2, ring.length);
        long until = System.nanoTime() + 500_000_000L;
        while (size < want && System.nanoTime() < until) {
            try {
                wait(5);
            } catch (InterruptedException e) {
                break;
            }
        }
        int peak = 0;
        int n = Math.min(want, size);
        for (int i = 0; i < n; i++) {
            peak = Math.max(peak, Math.abs(ring[head]));
            head = (head + 1) % ring.length;
        }
        size -= n;
        notifyAll();
        return peak;
    }

    public static final class Builder {
        private int bytes = 4096;
        private AudioFormat format = new AudioFormat.Builder().build();
        public Builder setAudioAttributes(AudioAttributes a) { return this; }
        public Builder setAudioFormat(AudioFormat f) { format = f; return this; }
        public Builder setBufferSizeInBytes(int b) { bytes = b; return this; }
        public Builder setTransferMode(int mode) { return this; }
        public AudioTrack build() { return new AudioTrack(bytes, format); }
    }
}
