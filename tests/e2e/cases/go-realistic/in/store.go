// Package store keeps records in memory.
package store

import (
	"errors"
	"sync"
)

// ErrMissing is returned for unknown keys.
var ErrMissing = errors.New("missing")

const defaultSize = 16

type Kind int

const (
	KindNone Kind = iota
	KindText
	KindBlob
	_
	kindLast
)

var (
	hits, misses int
	registry     = map[string]Kind{"text": KindText}
)

// Record is one stored value.
type Record struct {
	Key   string `json:"key"`
	Value []byte
	kind  Kind
	sync.Mutex
	*Meta
	Extra struct {
		Tags []string
	}
}

type Meta struct{ Created, Updated int64 }

// Getter reads records.
type Getter interface {
	Get(key string) (*Record, error)
	Len() int
}

type Cache[K comparable, V any] struct {
	items map[K]V
}

type Names = []string

func New(size int) *Store {
	if size == 0 {
		size = defaultSize
	}
	return &Store{records: make(map[string]*Record, size)}
}

type Store struct {
	mu      sync.RWMutex
	records map[string]*Record
}

func (s *Store) Get(key string) (*Record, error) {
	s.mu.RLock()
	defer s.mu.RUnlock()
	if r, ok := s.records[key]; ok {
		return r, nil
	}
	return nil, ErrMissing
}

func (s Store) Len() int { return len(s.records) }

func (c *Cache[K, V]) Put(k K, v V) { c.items[k] = v }

func Map[T, U any](xs []T, f func(T) U) []U {
	out := make([]U, 0, len(xs))
	for _, x := range xs {
		out = append(out, f(x))
	}
	return out
}

func init() {
	hits = 0
}
